#include "util/runtime_error.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <system_error>

#include "support/fakes.h"

namespace tintora {

// Numbered failures and failures told in words reach the user through one report: the common
// error report for the first, the words as they stand for the second, always OK only, no icon,
// titled with the routine; and so at an event handler's boundary.
TEST(RuntimeError, EveryKindOfFailureIsReportedThroughOneEdge) {
  const struct {
    const char* name;
    std::function<void()> fail;
    const char* shown;
  } cases[] = {
      {"numbered", [] { throw RuntimeError(err::Overflow); }, "Error: 6. Overflow"},
      {"numbered, own words", [] { throw RuntimeError(13, "The file is UTF-16 text"); },
       "Error: 13. The file is UTF-16 text"},
      {"in words", [] { throw DescribedError("a.cpt: line 3: no colour"); }, "a.cpt: line 3: no colour"},
      {"out of memory", [] { throw std::bad_alloc(); }, "Error: 7. Out of memory"},
      {"a missing file", [] { throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory)); },
       "Error: 53. File not found"},
      {"anything else", [] { throw std::logic_error("odd"); }, "Error: 51. Internal error: odd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeServices env;
    try {
      c.fail();
    } catch (const std::exception& e) {
      EXPECT_EQ(failureText(e), c.shown);
      reportError("LoadLut", e);
    }
    runGuarded(c.fail);
    ASSERT_EQ(env.messages.shown.size(), 2u);
    EXPECT_EQ(env.messages.shown[0].text, c.shown);
    EXPECT_EQ(env.messages.shown[0].title, "LoadLut");
    EXPECT_EQ(env.messages.shown[1].text, c.shown);
    EXPECT_EQ(env.messages.shown[1].title, "");
    for (const auto& m : env.messages.shown) {
      EXPECT_EQ(m.buttons, MessageButtons::Ok);
      EXPECT_EQ(m.icon, MessageIcon::None);
    }
  }
}

}  // namespace tintora
