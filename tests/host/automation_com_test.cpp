#include "host/automation_com.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/com_standin.h"
#include "support/fakes.h"

// The COM client is tested against a stand-in host object of this test's own, registered in the
// running object table under the class that the host's ProgID maps to in the registry of the test
// machine (scripts/test.d/30-wine.sh adds that mapping to its Wine prefix).

namespace tintora {

namespace {

using testing::kStandInClass;
using testing::StandInHost;
using testing::StandInState;

class ComAutomation : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    CLSID mapped;
    // The order of the two operands matters: mapped holds no value until CLSIDFromProgID has
    // succeeded.
    ASSERT_TRUE(SUCCEEDED(CLSIDFromProgID(L"MapInfo.Application", &mapped)) && mapped == kStandInClass)
        << "the ProgID MapInfo.Application must map to the stand-in's class: "
           "reg add HKCR\\MapInfo.Application\\CLSID /ve /d {6A1D2C3E-4B5F-4E60-9A7B-8C9DA0B1C2D3} /f";
  }
  void TearDown() override {
    // Null when the test started no host or has already taken it down. The strong registration
    // holds a reference of its own, so both the revocation and the Release are needed, and both
    // must come before COM is closed.
    if (host_) {
      RevokeActiveObject(cookie_, nullptr);
      host_->Release();
    }
    CoUninitialize();
  }

  // Puts the stand-in host into the running object table, with applications of these names.
  void startHost(const std::vector<std::wstring>& names) {
    // Appends to what state_ already holds, so a test that starts a second host must reset state_
    // first.
    for (const auto& name : names) {
      state_.applications.emplace_back();
      state_.applications.back().name = name;
    }
    // The host sees later changes to state_, which lets a test set failure flags after this call.
    host_ = new StandInHost(state_);
    ASSERT_TRUE(SUCCEEDED(RegisterActiveObject(host_, kStandInClass, ACTIVEOBJECT_STRONG, &cookie_)));
  }

  std::vector<std::wstring> received(size_t application) const { return state_.applications[application].received; }

  StandInState state_;
  // cookie_ is meaningful only while host_ is not null.
  StandInHost* host_ = nullptr;
  DWORD cookie_ = 0;
  ComHostAutomation automation_;
};

TEST_F(ComAutomation, DeliversTheStatusToTheFirstCompanionByWholeUpperCasedName) {
  const struct {
    int32_t status;
    const wchar_t* command;
  } cases[] = {{0, L"G0"}, {-1, L"G-1"}};
  // Only the last two names equal HUEPAINT.MBX once upper-cased; the others have a letter before
  // it, a suffix after it or a path in front. Index 3 must win although index 4 is the exact
  // spelling, because the first match counts.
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
    // Indices 0 to 3 make four fetches; a fifth would mean the search went on past its match.
    EXPECT_EQ(state_.fetched, 4) << "the enumeration must stop at the first match";
  }
  EXPECT_EQ(state_.applications[4].namesRead, 0);
}

// Each way of failing, from no host at all to a Do that returns an error, must end in the same
// single message and a false result.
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
    // Must come before startHost, which appends its names. When nothing is registered the list
    // stays empty, and the loops over applications do nothing.
    state_ = {};
    if (c.running) startHost(c.names);
    state_.collectionWithoutEnumerator = c.withoutEnumerator;
    state_.failNext = c.failNext;
    // The comma makes both assignments one statement, so both belong to the loop.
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

    // Takes the host down within the round so that the next case starts with nothing registered.
    // Setting host_ to null keeps TearDown from releasing it again.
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
  // The lower-case name must find the same member as MBApplications. The callback's result says
  // whether to go on: after the first name 1 < 2 holds, after the second 2 < 2 does not, so the
  // third application is never fetched.
  host->forEachInCollection("mbapplications", [&](AutomationObject& application) {
    names.push_back(application.getTextProperty("Name"));
    return names.size() < 2;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"first.mbx", "second.mbx"}));
  EXPECT_EQ(state_.fetched, 2);

  // A new walk starts again at the first application, although the previous one stopped early.
  host->forEachInCollection("MBApplications", [&](AutomationObject& application) {
    application.callWithText("Do", "G-1");
    return true;
  });
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(received(i), std::vector<std::wstring>{L"G-1"});
  // A member that gives no collection is an error, not an empty walk.
  EXPECT_THROW(host->forEachInCollection("Name", [](AutomationObject&) { return true; }), std::runtime_error);
  EXPECT_THROW(automation_.attachToRunning("Tintora.NoSuchProgId"), std::runtime_error);
}

// A host busy on a thread of its own: a call it is slow to answer leaves the caller waiting, not
// stuck, for as long as the limits say.
class SlowComHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both events are manual-reset: once release_ is set, every later wait on it passes at once
    // too.
    release_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override {
    // Release comes first: a host blocked in a call cannot get back to its message loop to see
    // WM_QUIT, and the join would last until the block times out. The handles are closed only
    // after the join, as the host thread uses them.
    SetEvent(release_);
    if (host_.joinable()) {
      PostThreadMessageW(hostThread_, WM_QUIT, 0, 0);
      host_.join();
    }
    CloseHandle(release_);
    CloseHandle(ready_);
  }

  // The host in its own apartment; `revokeInDo` takes it out of the running object table when Do
  // arrives (as a host that is shutting down does).
  void startHost(bool revokeInDo) {
    state_.applications.resize(1);
    state_.applications[0].name = L"HUEPAINT.MBX";
    // Blocks like a busy host, up to 10 s, until the test lets it go.
    state_.onDo = [this, revokeInDo](const std::wstring&, const std::wstring&) {
      doStarted_ = true;
      // Both actions hang on the if. revoked_ stops the host thread from revoking the same cookie
      // again when it ends.
      if (revokeInDo) RevokeActiveObject(cookie_, nullptr), revoked_ = true;
      WaitForSingleObject(release_, 10000);
    };
    host_ = std::thread([this] {
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
      MSG message;
      PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
      hostThread_ = GetCurrentThreadId();
      auto* host = new StandInHost(state_);
      RegisterActiveObject(host, kStandInClass, ACTIVEOBJECT_STRONG, &cookie_);
      // Signalled only after hostThread_ and cookie_ are written and the host is registered;
      // startHost waits for this, so the test can then rely on all three.
      SetEvent(ready_);
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
      if (!revoked_) RevokeActiveObject(cookie_, nullptr);
      host->Release();
      CoUninitialize();
    });
    ASSERT_EQ(WaitForSingleObject(ready_, 10000), WAIT_OBJECT_0);
  }

  StandInState state_;
  std::thread host_;
  DWORD hostThread_ = 0;
  DWORD cookie_ = 0;
  HANDLE release_ = nullptr;
  HANDLE ready_ = nullptr;
  // Atomic because the host thread sets it while the test's thread may read it.
  std::atomic<bool> doStarted_{false};
  bool revoked_ = false;
};

TEST_F(SlowComHost, ADoNotAnsweredInTimeIsDeliveredWhileTheHostIsRegistered) {
  const struct {
    const char* what;
    bool revokeInDo;
    bool delivered;
  } cases[] = {{"still registered", false, true}, {"gone from the running object table", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends the previous round's host thread before the state it uses is reset. In the first round
    // there is no thread yet, and only the events are replaced.
    TearDown();
    SetUp();
    state_ = {};
    doStarted_ = false;
    revoked_ = false;
    startHost(c.revokeInDo);
    // The command may take 400 ms and each read 5000 ms. Do blocks far longer than 400 ms, so the
    // result depends on whether the host is still registered.
    ComHostAutomation automation(400, 5000);
    std::vector<bool> pointer;
    automation.setWaitPointer([&](bool shown) { pointer.push_back(shown); });
    testing::FakeServices services;
    ScopedService<HostAutomation> com(automation);
    EXPECT_EQ(NotifyHost(0), c.delivered);
    EXPECT_TRUE(doStarted_) << "the command reached the host";
    EXPECT_EQ(services.messages.shown.size(), c.delivered ? 0u : 1u);
    // Shown once the command had waited 200 ms, and taken away again (quick reads may show it too
    // on a loaded machine).
    ASSERT_FALSE(pointer.empty()) << "no wait pointer";
    // Each showing of the pointer must be matched by a removal.
    EXPECT_EQ(std::count(pointer.begin(), pointer.end(), true), std::count(pointer.begin(), pointer.end(), false));
  }
}

// A Do the host leaves unanswered past the patience: the user is asked, with the plain pointer. A
// stop ends the wait at once without a message; while the user keeps waiting, the question sees the
// host answer, and the command is delivered.
TEST_F(SlowComHost, TheUserIsAskedAboutASilentHostAndMayStop) {
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stop" : "keep waiting until the host answers");
    TearDown();
    SetUp();
    state_ = {};
    doStarted_ = false;
    revoked_ = false;
    startHost(false);
    // The third value is the patience: the question is due after 300 ms, well before the command's
    // own limit.
    ComHostAutomation automation(ComHostAutomation::kCommandTimeoutMs, 5000, 300);
    bool pointerShown = false, pointerWhileAsked = false, answeredSeen = false;
    automation.setWaitPointer([&](bool shown) { pointerShown = shown; });
    struct Question : SilentHostQuestion {
      std::function<bool(int, const std::function<bool()>&)> answer;
      bool keepWaiting(int waitedMs, const std::function<bool()>& answered) override {
        return answer(waitedMs, answered);
      }
    } question;
    std::vector<int> asked;
    question.answer = [&](int waitedMs, const std::function<bool()>& answered) {
      asked.push_back(waitedMs);
      // Stays true once set, so a pointer seen during any question is caught.
      pointerWhileAsked = pointerWhileAsked || pointerShown;
      if (stop) return false;
      SetEvent(release_);
      // Polls for up to 100 times 50 ms, because the host needs a moment to return from Do after
      // the release.
      for (int k = 0; k < 100 && !answeredSeen; ++k, Sleep(50)) answeredSeen = answered();
      return true;
    };
    testing::FakeServices services;
    ScopedService<HostAutomation> com(automation);
    ScopedService<SilentHostQuestion> asking(question);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(NotifyHost(0), !stop);
    // Well under the 10 s for which an unreleased host blocks, so a stop that waited for the host
    // would fail here.
    EXPECT_LT(GetTickCount64() - start, 4000u);
    EXPECT_TRUE(doStarted_);
    EXPECT_TRUE(services.messages.shown.empty());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_GE(asked[0], 300);
    EXPECT_FALSE(pointerWhileAsked) << "the wait pointer is off while the user is asked";
    EXPECT_FALSE(pointerShown) << "the wait pointer is gone after the call";
    EXPECT_EQ(answeredSeen, !stop);
  }
}

TEST_F(SlowComHost, APropertyReadNotAnsweredInTimeFails) {
  // Set before startHost, which leaves onName as it is, so the host thread has it from the start.
  state_.onName = [this] { WaitForSingleObject(release_, 10000); };
  startHost(false);
  // Here the read limit is the short one. Unlike an unanswered Do, an unanswered name counts as
  // failure: the companion was never identified, so no command may be sent.
  ComHostAutomation automation(5000, 300);
  testing::FakeServices services;
  ScopedService<HostAutomation> com(automation);
  EXPECT_FALSE(NotifyHost(0));
  EXPECT_FALSE(doStarted_);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, "Unable to find MapInfo application running");
}

}  // namespace

}  // namespace tintora
