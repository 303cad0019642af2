#include "util/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>

namespace tintora {
namespace {

// Whichever side fails, the failure reaches the caller once the other side has finished its work;
// where both fail, the calling thread's failure is the one thrown.
TEST(SideBySide, AFailureOfEitherSideIsThrownOnceBothHaveEnded) {
  const struct {
    const char* what;
    bool asideFails, hereFails;
    const char* thrown;
  } cases[] = {
      {"neither", false, false, ""},
      {"the thread", true, false, "aside"},
      {"the caller", false, true, "here"},
      {"both", true, true, "here"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<bool> asideDone = false, hereDone = false;
    std::string thrown;
    try {
      runSideBySide(
          [&] {
            // The caller's side ends first, so a join it skipped would leave this still running.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            asideDone = true;
            if (c.asideFails) throw std::runtime_error("aside");
          },
          [&] {
            hereDone = true;
            if (c.hereFails) throw std::runtime_error("here");
          });
    } catch (const std::runtime_error& e) {
      thrown = e.what();
    }
    EXPECT_EQ(thrown, c.thrown);
    EXPECT_TRUE(asideDone);
    EXPECT_TRUE(hereDone);
  }
}

}  // namespace
}  // namespace tintora
