/*
 * Talks to a running COM automation server whose members are looked up by name. attachToRunning()
 * sets up a Connection with a call thread, finds the server's object there and wraps it in a
 * DispatchObject, whose methods pack their COM work into jobs for that thread. Interface pointers
 * come back from the jobs bare and go into a Remote, which sends the final Release() to the same
 * thread. The objects of one attachment share the Connection, so the thread lasts as long as one
 * of them needs it.
 */
#include "host/automation_com.h"

#include <windows.h>
// windows.h first: oleauto.h and objbase.h need its types.
#include <objbase.h>
#include <oleauto.h>

#include <stdexcept>
#include <utility>

#include "host/call_thread_com.h"
#include "util/numbers.h"

namespace tintora {

namespace {

// The cast keeps the bits of a negative HRESULT: E_FAIL becomes 0x80004005.
std::string hresultText(HRESULT hr) {
  return "0x" + hexDigits(static_cast<unsigned long>(hr), 8);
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

// The length comes from the BSTR itself: a null one counts as 0 and gives an empty text, and zeros
// inside the text are kept.
std::string narrow(BSTR text) {
  const int length = static_cast<int>(SysStringLen(text));
  if (length == 0) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// A VARIANT that frees what it holds, be it a string or an object reference, when it goes out of
// scope. It cannot be copied, since two copies would clear the same content twice.
class Variant {
 public:
  Variant() { VariantInit(&value); }
  ~Variant() { VariantClear(&value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT value;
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
  // Gives up the reference without releasing it; the caller then owes the Release().
  Interface* release() { return std::exchange(pointer_, nullptr); }
  // To be passed only while empty: a callee overwrites the pointer, and a reference already held
  // would leak.
  Interface** out() { return &pointer_; }
  void** outVoid() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// The interface a result holds, whether it came as a dispatch or a plain unknown reference.
Ref<IUnknown> unknownFrom(const VARIANT& value, const std::string& what) {
  IUnknown* unknown = nullptr;
  if (value.vt == VT_DISPATCH) unknown = value.pdispVal;
  if (value.vt == VT_UNKNOWN) unknown = value.punkVal;
  if (!unknown) throw std::runtime_error(what + " is not an object");
  Ref<IUnknown> out;
  // value keeps its own reference and is only borrowed here; QueryInterface adds one for the
  // result, which can therefore outlive the variant.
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

DISPID memberId(IDispatch* object, const std::string& name) {
  std::wstring text = wide(name);
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) fail("no member " + name, hr);
  return id;
}

void invoke(IDispatch* object, DISPID id, WORD flags, DISPPARAMS& arguments, Variant& result,
            const std::string& member) {
  EXCEPINFO exception{};
  UINT badArgument = 0;
  const HRESULT hr =
      object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &arguments, &result.value, &exception, &badArgument);
  if (SUCCEEDED(hr)) return;
  std::string description;
  // With this code the callee may have put off filling in its description, so the fill-in function
  // runs before the texts are read. The three strings belong to the caller and are freed here,
  // after narrow() has copied the description.
  if (hr == DISP_E_EXCEPTION) {
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    if (exception.bstrDescription) description = ": " + narrow(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
  fail("call of " + member + " failed" + description, hr);
}

// What the objects of one attachment share: the call thread, the limits and the host's class.
struct Connection {
  std::shared_ptr<CallThread> calls;
  CLSID hostClass{};
  int commandTimeoutMs = 0;
  int propertyTimeoutMs = 0;
  int silenceMs = 0;
  std::function<void(bool)> waitPointer;

  template <class Result>
  Result property(std::function<Result()> job, const std::string& what) const {
    // Property reads have their own limit and, unlike callWithText(), pass neither a timedOut flag
    // nor a silence period.
    return calls->call<Result>(std::move(job), propertyTimeoutMs, waitPointer, what);
  }
};

// Whether an object is still registered for the class in the running object table. Asked of the
// table alone, under the name RegisterActiveObject gives it ("!" and the class), so a host too busy
// to answer is not asked anything.
bool registered(const CLSID& hostClass) {
  Ref<IRunningObjectTable> table;
  if (FAILED(GetRunningObjectTable(0, table.out()))) return false;
  wchar_t classText[40] = {};
  if (!StringFromGUID2(hostClass, classText, 40)) return false;
  Ref<IMoniker> name;
  if (FAILED(CreateItemMoniker(L"!", classText, name.out()))) return false;
  // IsRunning answers S_FALSE for "no", which SUCCEEDED would take as success, so only S_OK
  // counts.
  return table->IsRunning(name.get()) == S_OK;
}

// An interface pointer that lives on the call thread, released there when it goes.
template <class Interface>
class Remote {
 public:
  Remote(std::shared_ptr<const Connection> connection, Interface* pointer)
      : connection_(std::move(connection)), pointer_(pointer) {}
  ~Remote() {
    // A COM pointer has to be released in the apartment it was obtained in, so the release is a
    // job for the call thread. The job captures the pointer and not this, as the Remote may be
    // gone when it runs.
    if (pointer_) connection_->calls->post([pointer = pointer_] { pointer->Release(); });
  }
  Remote(const Remote&) = delete;
  Remote& operator=(const Remote&) = delete;
  Interface* get() const { return pointer_; }
  const Connection& connection() const { return *connection_; }
  const std::shared_ptr<const Connection>& shared() const { return connection_; }

 private:
  std::shared_ptr<const Connection> connection_;
  Interface* pointer_;
};

// Makes each member access a job for the call thread. The jobs capture pointers and texts by
// value: once a time limit has run out the caller may go on while the job still waits for the
// host, and references to the caller's locals would dangle.
class DispatchObject : public AutomationObject {
 public:
  DispatchObject(std::shared_ptr<const Connection> connection, IDispatch* dispatch)
      : dispatch_(std::move(connection), dispatch) {}

  std::string getTextProperty(const std::string& name) override {
    IDispatch* object = dispatch_.get();
    return dispatch_.connection().property<std::string>(
        [object, name] {
          Variant result;
          DISPPARAMS none{nullptr, nullptr, 0, 0};
          invoke(object, memberId(object, name), DISPATCH_PROPERTYGET, none, result, name);
          if (result.value.vt != VT_BSTR) {
            // A property of another type is converted in place: the integer 7 reads as "7".
            const HRESULT hr = VariantChangeType(&result.value, &result.value, 0, VT_BSTR);
            if (FAILED(hr)) fail("property is not a text: " + name, hr);
          }
          return narrow(result.value.bstrVal);
        },
        name);
  }

  void forEachInCollection(const std::string& property, const std::function<bool(AutomationObject&)>& visit) override {
    const Connection& connection = dispatch_.connection();
    IDispatch* object = dispatch_.get();
    // The job returns a bare pointer whose reference the Remote takes over; release() keeps the
    // job's own Ref from giving it back first.
    Remote<IEnumVARIANT> enumerator(
        dispatch_.shared(),
        connection.property<IEnumVARIANT*>(
            [object, property] {
              DISPPARAMS none{nullptr, nullptr, 0, 0};
              Variant collection;
              invoke(object, memberId(object, property), DISPATCH_PROPERTYGET, none, collection, property);
              const auto collectionObject = query<IDispatch>(unknownFrom(collection.value, property).get(),
                                                             IID_IDispatch, property + " is not an automation object");
              // The standard enumerator hangs under the reserved member id, as a method or a property.
              Variant enumResult;
              invoke(collectionObject.get(), DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET, none, enumResult,
                     property + "._NewEnum");
              return query<IEnumVARIANT>(unknownFrom(enumResult.value, property + "._NewEnum").get(), IID_IEnumVARIANT,
                                         property + " has no enumerator")
                  .release();
            },
            property));

    // One element at a time, so that nothing past the element the caller stops at is fetched.
    IEnumVARIANT* items = enumerator.get();
    for (;;) {
      IDispatch* element = connection.property<IDispatch*>(
          [items, property]() -> IDispatch* {
            Variant item;
            ULONG fetched = 0;
            const HRESULT hr = items->Next(1, &item.value, &fetched);
            if (FAILED(hr)) fail("enumerating " + property + " failed", hr);
            // As one element was asked for, S_FALSE means that none was left. The null returned
            // here ends the loop, while an element that is not an object throws.
            if (hr == S_FALSE || fetched == 0) return nullptr;
            return query<IDispatch>(unknownFrom(item.value, property + " element").get(), IID_IDispatch,
                                    property + " element is not an automation object")
                .release();
          },
          property + " element");
      if (!element) return;
      // Owns the element's reference for this round only, so visit must not keep the object it is
      // given past its return.
      DispatchObject application(dispatch_.shared(), element);
      if (!visit(application)) return;
    }
  }

  // Calls method with one text argument. It returns normally when the call succeeds, and also when
  // the limit runs out while the host is still registered; after a timeout, a host missing from
  // the running object table makes it throw.
  void callWithText(const std::string& method, const std::string& argument) override {
    const Connection& connection = dispatch_.connection();
    IDispatch* object = dispatch_.get();
    bool timedOut = false;
    connection.calls->call<bool>(
        [object, method, text = wide(argument)] {
          // A plain VARIANTARG has no destructor, so the string is cleared by hand on the normal
          // path and on the exception path alike.
          VARIANTARG passed;
          VariantInit(&passed);
          passed.vt = VT_BSTR;
          passed.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
          if (!passed.bstrVal) throw std::runtime_error("out of memory");
          DISPPARAMS arguments{&passed, nullptr, 1, 0};
          Variant result;
          try {
            invoke(object, memberId(object, method), DISPATCH_METHOD, arguments, result, method);
          } catch (...) {
            VariantClear(&passed);
            throw;
          }
          VariantClear(&passed);
          return true;
        },
        connection.commandTimeoutMs, connection.waitPointer, method, &timedOut, connection.silenceMs);
    if (!timedOut) return;
    // No answer in time, but the host is still there: it has the command and is busy with it. The
    // question goes to a thread of its own, as the call thread still waits for the host.
    CallThread asking;
    const CLSID hostClass = connection.hostClass;
    if (!asking.call<bool>([hostClass] { return registered(hostClass); }, connection.propertyTimeoutMs,
                           connection.waitPointer, "the running object table"))
      throw std::runtime_error(method + " was not answered, and the host is gone");
  }

 private:
  Remote<IDispatch> dispatch_;
};

}  // namespace

std::unique_ptr<AutomationObject> ComHostAutomation::attachToRunning(const std::string& progId) {
  // Filled in first because the attaching job already goes through property(), which needs the
  // call thread, the limit and the wait pointer.
  auto connection = std::make_shared<Connection>();
  connection->calls = std::make_shared<CallThread>();
  connection->commandTimeoutMs = commandTimeoutMs_;
  connection->propertyTimeoutMs = propertyTimeoutMs_;
  connection->silenceMs = silenceMs_;
  connection->waitPointer = waitPointer_;
  // Carries both results out of the one job. host is a bare pointer whose reference passes to the
  // DispatchObject below.
  struct Attached {
    IDispatch* host = nullptr;
    CLSID hostClass{};
  };
  const Attached attached = connection->property<Attached>(
      [progId] {
        Attached out;
        HRESULT hr = CLSIDFromProgID(wide(progId).c_str(), &out.hostClass);
        if (FAILED(hr)) fail("no class registered for " + progId, hr);
        Ref<IUnknown> running;
        hr = GetActiveObject(out.hostClass, nullptr, running.out());
        if (FAILED(hr)) fail(progId + " is not running", hr);
        out.host = query<IDispatch>(running.get(), IID_IDispatch, progId + " is not an automation object").release();
        return out;
      },
      progId);
  // Set before the connection is handed on, since a DispatchObject sees it only as const and
  // callWithText() needs the class after a timeout.
  connection->hostClass = attached.hostClass;
  return std::make_unique<DispatchObject>(std::move(connection), attached.host);
}

}  // namespace tintora
