#pragma once

// A stand-in for the GIS host's automation server (Windows only): the application object with its
// collection MBApplications, whose elements have a Name and a method Do, all late-bound through
// IDispatch. It records what it receives; the COM tests and the stand-in host program of the Wine
// suite put it into the running object table.

#include <windows.h>
// windows.h first: oleauto.h needs its types.
#include <oleauto.h>

#include <functional>
#include <string>
#include <vector>

namespace tintora::testing {

// {6A1D2C3E-4B5F-4E60-9A7B-8C9DA0B1C2D3}
inline constexpr CLSID kStandInClass = {0x6a1d2c3e, 0x4b5f, 0x4e60, {0x9a, 0x7b, 0x8c, 0x9d, 0xa0, 0xb1, 0xc2, 0xd3}};

// What the stand-in host holds and records.
struct StandInState {
  struct Application {
    std::wstring name;
    bool failName = false;
    bool failDo = false;
    std::vector<std::wstring> received;
    int namesRead = 0;
  };
  std::vector<Application> applications;
  bool collectionWithoutEnumerator = false;
  bool failNext = false;
  int fetched = 0;  // elements handed out by the enumerators
  // Called for every command an application receives, after it is recorded, before it is answered.
  std::function<void(const std::wstring& name, const std::wstring& command)> onDo;
  // Called for every read of an application's Name, before it is answered.
  std::function<void()> onName;
};

inline BSTR bstr(const std::wstring& text) {
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// IUnknown for a stand-in object with one interface besides IUnknown; it starts with one reference.
template <class Interface>
class RefCounted : public Interface {
 public:
  explicit RefCounted(const IID& iid) : iid_(iid) {}
  virtual ~RefCounted() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown && iid != iid_) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<Interface*>(this);
    this->AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 private:
  IID iid_;
  LONG refs_ = 1;
};

// IDispatch with members looked up by name (without case, as Automation does); DISPIDs count from 1.
class StandInDispatch : public RefCounted<IDispatch> {
 public:
  explicit StandInDispatch(std::vector<std::wstring> members)
      : RefCounted(IID_IDispatch), members_(std::move(members)) {}

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      for (size_t m = 0; m < members_.size(); ++m)
        if (_wcsicmp(names[i], members_[m].c_str()) == 0) ids[i] = static_cast<DISPID>(m + 1);
      if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                   EXCEPINFO*, UINT*) override {
    return call(id, flags, *arguments, result);
  }

 protected:
  virtual HRESULT call(DISPID id, WORD flags, const DISPPARAMS& arguments, VARIANT* result) = 0;

 private:
  std::vector<std::wstring> members_;
};

class StandInApplication : public StandInDispatch {
 public:
  StandInApplication(StandInState::Application& state,
                     const std::function<void(const std::wstring&, const std::wstring&)>* onDo = nullptr,
                     const std::function<void()>* onName = nullptr)
      : StandInDispatch({L"Name", L"Do"}), state_(state), onDo_(onDo), onName_(onName) {}

 protected:
  HRESULT call(DISPID id, WORD flags, const DISPPARAMS& arguments, VARIANT* result) override {
    if (id == 1 && (flags & DISPATCH_PROPERTYGET)) {
      ++state_.namesRead;
      if (onName_ && *onName_) (*onName_)();
      if (state_.failName) return E_FAIL;
      result->vt = VT_BSTR;
      result->bstrVal = bstr(state_.name);
      return S_OK;
    }
    if (id == 2 && (flags & DISPATCH_METHOD)) {
      if (arguments.cArgs != 1) return DISP_E_BADPARAMCOUNT;
      if (arguments.rgvarg[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
      if (state_.failDo) return E_FAIL;
      state_.received.emplace_back(arguments.rgvarg[0].bstrVal, SysStringLen(arguments.rgvarg[0].bstrVal));
      if (onDo_ && *onDo_) (*onDo_)(state_.name, state_.received.back());
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  StandInState::Application& state_;
  const std::function<void(const std::wstring&, const std::wstring&)>* onDo_;
  const std::function<void()>* onName_;
};

class StandInEnumerator : public RefCounted<IEnumVARIANT> {
 public:
  explicit StandInEnumerator(StandInState& state) : RefCounted(IID_IEnumVARIANT), state_(state) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* items, ULONG* fetched) override {
    if (state_.failNext) return E_FAIL;
    ULONG given = 0;
    while (given < wanted && position_ < state_.applications.size()) {
      items[given].vt = VT_DISPATCH;
      items[given].pdispVal = new StandInApplication(state_.applications[position_++], &state_.onDo, &state_.onName);
      ++given;
      ++state_.fetched;
    }
    if (fetched) *fetched = given;
    return given == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    position_ += count;
    return position_ <= state_.applications.size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
    *out = nullptr;
    return E_NOTIMPL;
  }

 private:
  StandInState& state_;
  size_t position_ = 0;
};

class StandInCollection : public StandInDispatch {
 public:
  explicit StandInCollection(StandInState& state) : StandInDispatch({L"Count"}), state_(state) {}

 protected:
  HRESULT call(DISPID id, WORD, const DISPPARAMS&, VARIANT* result) override {
    if (id == DISPID_NEWENUM && !state_.collectionWithoutEnumerator) {
      result->vt = VT_UNKNOWN;
      result->punkVal = new StandInEnumerator(state_);
      return S_OK;
    }
    if (id == 1) {
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(state_.applications.size());
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  StandInState& state_;
};

class StandInHost : public StandInDispatch {
 public:
  explicit StandInHost(StandInState& state) : StandInDispatch({L"MBApplications"}), state_(state) {}

 protected:
  HRESULT call(DISPID id, WORD flags, const DISPPARAMS&, VARIANT* result) override {
    if (id != 1 || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    result->vt = VT_DISPATCH;
    result->pdispVal = new StandInCollection(state_);
    return S_OK;
  }

 private:
  StandInState& state_;
};

}  // namespace tintora::testing
