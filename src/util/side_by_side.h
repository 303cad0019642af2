#pragma once

#include <exception>
#include <thread>

namespace tintora {

// Runs `aside` on a thread of its own while `here` runs on the calling thread, and returns once both
// have ended. The thread is joined on every path, so a failure of either is thrown here, the calling
// thread's first, instead of ending the program with the thread still running.
template <class Aside, class Here>
void runSideBySide(Aside&& aside, Here&& here) {
  std::exception_ptr asideFailed;
  std::thread thread([&] {
    try {
      aside();
    } catch (...) {
      asideFailed = std::current_exception();
    }
  });
  try {
    here();
  } catch (...) {
    thread.join();
    throw;
  }
  thread.join();
  if (asideFailed) std::rethrow_exception(asideFailed);
}

}  // namespace tintora
