#include "host/automation_com.h"

#include <windows.h>
// windows.h first: oleauto.h needs its types.
#include <oleauto.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace tintora {

namespace {

// Keeps COM initialised on this thread while the objects that need it live. A thread that already
// runs COM in the multithreaded model can still make these calls, so that is no failure.
class ComApartment {
 public:
  ComApartment() {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (hr == RPC_E_CHANGED_MODE) return;
    if (FAILED(hr)) throw std::runtime_error("COM could not be initialised");
    initialised_ = true;
  }
  ~ComApartment() {
    if (initialised_) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialised_ = false;
};

// An owned interface pointer, released when it goes.
template <class Interface>
class Ref {
 public:
  Ref() = default;
  Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
  Ref& operator=(Ref&& other) noexcept {
    std::swap(pointer_, other.pointer_);
    return *this;
  }
  ~Ref() {
    if (pointer_) pointer_->Release();
  }
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  Interface** out() { return &pointer_; }
  void** outVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

class Variant {
 public:
  Variant() { VariantInit(&value); }
  ~Variant() { VariantClear(&value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT value;
};

std::string hresultText(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

[[noreturn]] void fail(const std::string& what, HRESULT hr) {
  throw std::runtime_error(what + " (" + hresultText(hr) + ")");
}

// Texts cross in the system's ANSI code page, the way the rest of the program keeps them.
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

std::string narrow(BSTR text) {
  const int length = static_cast<int>(SysStringLen(text));
  if (length == 0) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// The interface a result holds, whether it came as a dispatch or a plain unknown reference.
Ref<IUnknown> unknownFrom(const VARIANT& value, const std::string& what) {
  IUnknown* unknown = nullptr;
  if (value.vt == VT_DISPATCH) unknown = value.pdispVal;
  if (value.vt == VT_UNKNOWN) unknown = value.punkVal;
  if (!unknown) throw std::runtime_error(what + " is not an object");
  Ref<IUnknown> out;
  const HRESULT hr = unknown->QueryInterface(IID_IUnknown, out.outVoid());
  if (FAILED(hr)) fail(what + " is not an object", hr);
  return out;
}

template <class Interface>
Ref<Interface> query(IUnknown* unknown, REFIID iid, const std::string& what) {
  Ref<Interface> out;
  const HRESULT hr = unknown->QueryInterface(iid, out.outVoid());
  if (FAILED(hr)) fail(what, hr);
  return out;
}

class DispatchObject : public AutomationObject {
 public:
  DispatchObject(std::shared_ptr<ComApartment> apartment, Ref<IDispatch> dispatch)
      : apartment_(std::move(apartment)), dispatch_(std::move(dispatch)) {}

  std::string getTextProperty(const std::string& name) override {
    Variant result;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    invoke(dispatch_.get(), memberId(dispatch_.get(), name), DISPATCH_PROPERTYGET, none, result, name);
    if (result.value.vt != VT_BSTR) {
      const HRESULT hr = VariantChangeType(&result.value, &result.value, 0, VT_BSTR);
      if (FAILED(hr)) fail("property is not a text: " + name, hr);
    }
    return narrow(result.value.bstrVal);
  }

  void forEachInCollection(const std::string& property, const std::function<bool(AutomationObject&)>& visit) override {
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    Variant collection;
    invoke(dispatch_.get(), memberId(dispatch_.get(), property), DISPATCH_PROPERTYGET, none, collection, property);
    const auto collectionObject = query<IDispatch>(unknownFrom(collection.value, property).get(), IID_IDispatch,
                                                   property + " is not an automation object");

    // The standard enumerator hangs under the reserved member id, as a method or a property.
    Variant enumResult;
    invoke(collectionObject.get(), DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, enumResult,
           property + "._NewEnum");
    const auto enumerator = query<IEnumVARIANT>(unknownFrom(enumResult.value, property + "._NewEnum").get(),
                                                IID_IEnumVARIANT, property + " has no enumerator");

    // One element at a time, so that nothing past the element the caller stops at is fetched.
    for (;;) {
      Variant item;
      ULONG fetched = 0;
      const HRESULT hr = enumerator->Next(1, &item.value, &fetched);
      if (FAILED(hr)) fail("enumerating " + property + " failed", hr);
      if (hr == S_FALSE || fetched == 0) return;
      auto element = query<IDispatch>(unknownFrom(item.value, property + " element").get(), IID_IDispatch,
                                      property + " element is not an automation object");
      DispatchObject object(apartment_, std::move(element));
      if (!visit(object)) return;
    }
  }

  void callWithText(const std::string& method, const std::string& argument) override {
    const std::wstring text = wide(argument);
    VARIANTARG passed;
    VariantInit(&passed);
    passed.vt = VT_BSTR;
    passed.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!passed.bstrVal) throw std::runtime_error("out of memory");
    DISPPARAMS arguments{&passed, nullptr, 1, 0};
    Variant result;
    try {
      invoke(dispatch_.get(), memberId(dispatch_.get(), method), DISPATCH_METHOD, arguments, result, method);
    } catch (...) {
      VariantClear(&passed);
      throw;
    }
    VariantClear(&passed);
  }

 private:
  static DISPID memberId(IDispatch* object, const std::string& name) {
    std::wstring text = wide(name);
    LPOLESTR names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) fail("no member " + name, hr);
    return id;
  }

  static void invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS& arguments, Variant& result,
                     const std::string& member) {
    EXCEPINFO exception{};
    UINT badArgument = 0;
    const HRESULT hr =
        object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &arguments, &result.value, &exception, &badArgument);
    if (SUCCEEDED(hr)) return;
    std::string description;
    if (hr == DISP_E_EXCEPTION) {
      if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
      if (exception.bstrDescription) description = ": " + narrow(exception.bstrDescription);
      SysFreeString(exception.bstrSource);
      SysFreeString(exception.bstrDescription);
      SysFreeString(exception.bstrHelpFile);
    }
    fail("call of " + member + " failed" + description, hr);
  }

  // Declared first so that COM stays initialised until the interface is released.
  std::shared_ptr<ComApartment> apartment_;
  Ref<IDispatch> dispatch_;
};

}  // namespace

std::unique_ptr<AutomationObject> ComHostAutomation::attachToRunning(const std::string& progId) {
  auto apartment = std::make_shared<ComApartment>();
  CLSID classId;
  HRESULT hr = CLSIDFromProgID(wide(progId).c_str(), &classId);
  if (FAILED(hr)) fail("no class registered for " + progId, hr);
  Ref<IUnknown> running;
  hr = GetActiveObject(classId, nullptr, running.out());
  if (FAILED(hr)) fail(progId + " is not running", hr);
  auto dispatch = query<IDispatch>(running.get(), IID_IDispatch, progId + " is not an automation object");
  return std::make_unique<DispatchObject>(std::move(apartment), std::move(dispatch));
}

}  // namespace tintora
