/*
 * Runs queued jobs one after another on a COM multithreaded-apartment thread, and lets another
 * thread wait for an event while it still dispatches messages other than input. Poster and worker
 * share a mutex-guarded queue that both own, so it outlives whichever goes first. The destructor
 * asks the worker to stop, then waits on its finished event with the same dispatching wait.
 */
#include "host/call_thread_com.h"

// windows.h (through the header) first: objbase.h needs its types.
#include <objbase.h>

#include <algorithm>
#include <limits>
#include <thread>

#include "util/services.h"

namespace tintora {

WaitEnd waitDispatching(HANDLE done, int timeoutMs, const std::function<void(bool)>& waitPointer, int silenceMs) {
  constexpr UINT kNotInput = QS_POSTMESSAGE | QS_SENDMESSAGE | QS_PAINT | QS_TIMER;
  // PM_QS_POSTMESSAGE covers timers too, so this matches the wake mask above.
  constexpr UINT kRemoveNotInput = PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT;
  const ULONGLONG start = GetTickCount64();
  const ULONGLONG until = start + static_cast<ULONGLONG>(timeoutMs);
  ULONGLONG pointerAt = start + kWaitPointerDelayMs;
  const bool ask = silenceMs > 0 && installed<SilentHostQuestion>();
  ULONGLONG askAt = ask ? start + static_cast<ULONGLONG>(silenceMs) : (std::numeric_limits<ULONGLONG>::max)();
  bool pointerShown = false;
  bool quit = false;
  WPARAM quitCode = 0;
  bool signalled = false, stopped = false;
  for (;;) {
    ULONGLONG now = GetTickCount64();
    if (!pointerShown && waitPointer && now >= pointerAt) {
      waitPointer(true);
      pointerShown = true;
    }
    if (now >= until) break;
    if (now >= askAt) {
      // The plain pointer over the question; the question runs the window thread's whole loop, its
      // own window modal, so the editor still takes no input.
      if (pointerShown) waitPointer(false);
      pointerShown = false;
      const bool keep = use<SilentHostQuestion>().keepWaiting(
          static_cast<int>(now - start), [done] { return WaitForSingleObject(done, 0) == WAIT_OBJECT_0; });
      if (!keep) {
        stopped = true;
        break;
      }
      now = GetTickCount64();
      // Patience restarts at the answer, but the overall limit does not: with silenceMs 10000, a
      // question at 10000 answered at 13000 comes again at 23000.
      askAt = now + static_cast<ULONGLONG>(silenceMs);
      pointerAt = now + kWaitPointerDelayMs;
      continue;
    }
    // Each deadline still lies ahead of now after the checks above, so the unsigned subtraction
    // below cannot wrap.
    ULONGLONG next = (std::min)(until, askAt);
    if (!pointerShown && waitPointer) next = (std::min)(next, pointerAt);
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &done, static_cast<DWORD>(next - now), kNotInput, 0);
    if (woke == WAIT_OBJECT_0) {
      signalled = true;
      break;
    }
    if (woke == WAIT_FAILED) break;
    MSG message;
    // Emptied completely, because the wait wakes for newly arrived messages, not for ones already
    // seen and left.
    while (PeekMessageW(&message, nullptr, 0, 0, kRemoveNotInput)) {
      if (message.message == WM_QUIT) {
        // Kept for the thread's own loop, after the call.
        quit = true;
        quitCode = message.wParam;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  // An event set just as the time ran out still counts as signalled; a user's stop stands.
  if (!signalled && !stopped) signalled = WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
  if (pointerShown) waitPointer(false);
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  return signalled ? WaitEnd::Signalled : stopped ? WaitEnd::Stopped : WaitEnd::TimedOut;
}

CallThread::CallThread() : queue_(std::make_shared<Queue>()) {
  std::thread([queue = queue_] { queue->run(); }).detach();
}

CallThread::~CallThread() {
  {
    const std::lock_guard lock(queue_->mutex);
    queue_->stopping = true;
  }
  queue_->wake.notify_one();
  if (!stuck_) waitDispatching(queue_->finished.handle(), kDrainMs, nullptr);
}

void CallThread::post(std::function<void()> job) {
  {
    const std::lock_guard lock(queue_->mutex);
    queue_->jobs.push_back(std::move(job));
  }
  queue_->wake.notify_one();
}

void CallThread::Queue::run() {
  const HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      // Jobs queued before the stop still run.
      if (jobs.empty()) break;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    // Run unlocked, so post() need not wait for it; its captures go at the end of this pass,
    // before CoUninitialize.
    job();
  }
  if (SUCCEEDED(hr)) CoUninitialize();
  finished.set();
}

}  // namespace tintora
