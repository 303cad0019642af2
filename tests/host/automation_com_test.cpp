#include "host/automation_com.h"

#include <gtest/gtest.h>
#include <windows.h>
// windows.h first: oleauto.h needs its types.
#include <oleauto.h>

#include <string>
#include <vector>

#include "support/fakes.h"

// The COM client is tested against a stand-in host object of this test's own, registered in the
// running object table under the class that the host's ProgID maps to in the registry of the test
// machine (scripts/test.d/30-wine.sh adds that mapping to its Wine prefix).

namespace tintora {

namespace {

// {6A1D2C3E-4B5F-4E60-9A7B-8C9DA0B1C2D3}
constexpr CLSID kStandInClass = {0x6a1d2c3e, 0x4b5f, 0x4e60, {0x9a, 0x7b, 0x8c, 0x9d, 0xa0, 0xb1, 0xc2, 0xd3}};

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
};

BSTR bstr(const std::wstring& text) {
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
  StandInApplication(StandInState::Application& state) : StandInDispatch({L"Name", L"Do"}), state_(state) {}

 protected:
  HRESULT call(DISPID id, WORD flags, const DISPPARAMS& arguments, VARIANT* result) override {
    if (id == 1 && (flags & DISPATCH_PROPERTYGET)) {
      ++state_.namesRead;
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
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  StandInState::Application& state_;
};

class StandInEnumerator : public RefCounted<IEnumVARIANT> {
 public:
  explicit StandInEnumerator(StandInState& state) : RefCounted(IID_IEnumVARIANT), state_(state) {}

  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, VARIANT* items, ULONG* fetched) override {
    if (state_.failNext) return E_FAIL;
    ULONG given = 0;
    while (given < wanted && position_ < state_.applications.size()) {
      items[given].vt = VT_DISPATCH;
      items[given].pdispVal = new StandInApplication(state_.applications[position_++]);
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

class ComAutomation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    CLSID mapped;
    ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(L"MapInfo.Application", &mapped)) && mapped == kStandInClass)
        << "the ProgID MapInfo.Application must map to the stand-in's class: "
           "reg add HKCR\\MapInfo.Application\\CLSID /ve /d {6A1D2C3E-4B5F-4E60-9A7B-8C9DA0B1C2D3} /f";
  }
  void TearDown() override {
    if (host_) {
      RevokeActiveObject(cookie_, nullptr);
      host_->Release();
    }
    CoUninitialize();
  }

  // Puts the stand-in host into the running object table, with applications of these names.
  void startHost(const std::vector<std::wstring>& names) {
    for (const auto& name : names) {
      state_.applications.emplace_back();
      state_.applications.back().name = name;
    }
    host_ = new StandInHost(state_);
    ASSERT_TRUE(SUCCEEDED(RegisterActiveObject(host_, kStandInClass, ACTIVEOBJECT_STRONG, &cookie_)));
  }

  std::vector<std::wstring> received(size_t application) const { return state_.applications[application].received; }

  StandInState state_;
  StandInHost* host_ = nullptr;
  DWORD cookie_ = 0;
  ComHostAutomation automation_;
};

TEST_F(ComAutomation, DeliversTheStatusToTheFirstCompanionByWholeUpperCasedName) {
  const struct {
    int32_t status;
    const wchar_t* command;
  } cases[] = {{0, L"G0"}, {-1, L"G-1"}};
  startHost({L"XHUEPAINT.MBX", L"HUEPAINT.MBX.BAK", L"C:\\HUEPAINT.MBX", L"huepaint.mbx", L"HUEPAINT.MBX"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    for (auto& application : state_.applications) application.received.clear();
    state_.fetched = 0;
    testing::FakeServices services;
    ScopedService<HostAutomation> com(automation_);
    EXPECT_TRUE(NotifyHost(c.status));
    EXPECT_TRUE(services.messages.shown.empty());
    for (size_t i : {0u, 1u, 2u, 4u}) EXPECT_TRUE(received(i).empty()) << "application " << i;
    EXPECT_EQ(received(3), std::vector<std::wstring>{c.command});
    EXPECT_EQ(state_.fetched, 4) << "the enumeration must stop at the first match";
  }
  EXPECT_EQ(state_.applications[4].namesRead, 0);
}

TEST_F(ComAutomation, ReportsAHostThatCannotBeReachedOrFails) {
  const struct {
    const char* what;
    bool running, withoutEnumerator, failNext, failName, failDo;
    std::vector<std::wstring> names;
  } cases[] = {
      {"nothing registered", false, false, false, false, false, {L"HUEPAINT.MBX"}},
      {"no companion among the applications", true, false, false, false, false, {L"OTHER.MBX", L"HUEPAINT"}},
      {"no applications", true, false, false, false, false, {}},
      {"a collection without _NewEnum", true, true, false, false, false, {L"HUEPAINT.MBX"}},
      {"a failing enumerator", true, false, true, false, false, {L"HUEPAINT.MBX"}},
      {"a name that cannot be read", true, false, false, true, false, {L"HUEPAINT.MBX"}},
      {"a failing Do", true, false, false, false, true, {L"HUEPAINT.MBX"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    state_ = {};
    if (c.running) startHost(c.names);
    state_.collectionWithoutEnumerator = c.withoutEnumerator;
    state_.failNext = c.failNext;
    for (auto& application : state_.applications) application.failName = c.failName, application.failDo = c.failDo;

    testing::FakeServices services;
    ScopedService<HostAutomation> com(automation_);
    EXPECT_FALSE(NotifyHost(0));
    ASSERT_EQ(services.messages.shown.size(), 1u);
    EXPECT_EQ(services.messages.shown[0].text, "Unable to find MapInfo application running");
    EXPECT_EQ(services.messages.shown[0].title, "Problem");
    EXPECT_EQ(services.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(services.messages.shown[0].icon, MessageIcon::Critical);
    for (const auto& application : state_.applications) EXPECT_TRUE(application.received.empty());

    if (host_) {
      RevokeActiveObject(cookie_, nullptr);
      host_->Release();
      host_ = nullptr;
    }
  }
}

TEST_F(ComAutomation, ClientCallsByNameAndEnumeratesLazily) {
  startHost({L"first.mbx", L"second.mbx", L"third.mbx"});
  auto host = automation_.attachToRunning("MapInfo.Application");
  EXPECT_THROW(host->getTextProperty("NoSuchMember"), std::runtime_error);
  EXPECT_THROW(host->callWithText("MBApplications", "x"), std::runtime_error);

  std::vector<std::string> names;
  host->forEachInCollection("mbapplications", [&](AutomationObject& application) {
    names.push_back(application.getTextProperty("Name"));
    return names.size() < 2;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"first.mbx", "second.mbx"}));
  EXPECT_EQ(state_.fetched, 2);

  host->forEachInCollection("MBApplications", [&](AutomationObject& application) {
    application.callWithText("Do", "G-1");
    return true;
  });
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(received(i), std::vector<std::wstring>{L"G-1"});
  EXPECT_THROW(host->forEachInCollection("Name", [](AutomationObject&) { return true; }), std::runtime_error);
  EXPECT_THROW(automation_.attachToRunning("Tintora.NoSuchProgId"), std::runtime_error);
}

}  // namespace

}  // namespace tintora
