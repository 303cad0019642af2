#pragma once

// Windows only: the thread that makes the automation calls, and the window thread's wait for it.

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "host/automation.h"

namespace tintora {

// How a wait for a call ended.
enum class WaitEnd { Signalled, TimedOut, Stopped };

// Waits until `done` is signalled or `timeoutMs` has passed. Meanwhile the thread's messages go on,
// all but the user's input, which waits in the queue until the call is over: windows repaint, timers
// run, and calls from other apartments into this one are served. With `silenceMs`, each time the
// call has gone that long unanswered the user is asked whether to keep waiting
// (SilentHostQuestion); a stop ends the wait (WaitEnd::Stopped).
WaitEnd waitDispatching(HANDLE done, int timeoutMs, const std::function<void(bool)>& waitPointer, int silenceMs = 0);

// A manual-reset event, closed when it goes.
class Event {
 public:
  Event() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    if (!handle_) throw std::runtime_error("no event for the call");
  }
  ~Event() { CloseHandle(handle_); }
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  HANDLE handle() const { return handle_; }
  void set() { SetEvent(handle_); }

 private:
  HANDLE handle_;
};

// The thread that makes the calls, in the multithreaded apartment: it never needs the window's
// thread to go on, so that thread can wait for it with a time limit. Jobs run in the order given.
// A call the host never answers keeps the thread; it is left to the end of the program.
class CallThread {
 public:
  // The longest wait for the last jobs; a thread that a host has not answered is not waited for.
  static constexpr int kDrainMs = 2000;

  CallThread();
  // Lets the jobs given so far run, the releases of the host's objects among them, and waits a
  // little for them: a host in this apartment must serve them before it goes on.
  ~CallThread();
  CallThread(const CallThread&) = delete;
  CallThread& operator=(const CallThread&) = delete;

  // Runs `job` on the call thread and waits for it (see waitDispatching). Its result, or the failure
  // it threw; `timedOut` when it did not end within `timeoutMs` (it still runs then). A wait the user
  // stopped throws HostWaitStopped.
  template <class Result>
  Result call(std::function<Result()> job, int timeoutMs, const std::function<void(bool)>& waitPointer,
              const std::string& what, bool* timedOut = nullptr, int silenceMs = 0) {
    struct Outcome {
      Event done;
      Result result{};
      std::exception_ptr failure;
    };
    auto outcome = std::make_shared<Outcome>();
    post([outcome, job = std::move(job)] {
      try {
        outcome->result = job();
      } catch (...) {
        outcome->failure = std::current_exception();
      }
      outcome->done.set();
    });
    const WaitEnd end = waitDispatching(outcome->done.handle(), timeoutMs, waitPointer, silenceMs);
    if (end != WaitEnd::Signalled) {
      stuck_ = true;
      if (end == WaitEnd::Stopped) throw HostWaitStopped("the user stopped waiting for " + what);
      if (timedOut) {
        *timedOut = true;
        return Result{};
      }
      throw std::runtime_error(what + " was not answered in time");
    }
    if (outcome->failure) std::rethrow_exception(outcome->failure);
    return std::move(outcome->result);
  }

  // Runs `job` on the call thread without waiting for it.
  void post(std::function<void()> job);

 private:
  struct Queue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    Event finished;

    void run();
  };
  std::shared_ptr<Queue> queue_;
  bool stuck_ = false;
};

}  // namespace tintora
