#include "lut/stop_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tintora {
namespace {

// The branch-free bisection finds what std::upper_bound finds, on both sides of the size where it
// starts fetching ahead, with runs of equal stops.
TEST(StopSearch, StopsNotAboveIsTheUpperBound) {
  for (std::size_t count : {0u, 1u, 2u, 3u, 63u, 64u, 65u, 129u, 1000u}) {
    std::vector<float> stops(count);
    for (std::size_t k = 0; k < count; ++k) stops[k] = static_cast<float>(k / 3);  // three at each value
    for (float x = -1; x <= static_cast<float>(count / 3 + 1); x += 0.5f) {
      const auto expected = static_cast<std::size_t>(std::upper_bound(stops.begin(), stops.end(), x) - stops.begin());
      ASSERT_EQ(stopsNotAbove(stops.data(), count, x), expected) << count << " stops, x " << x;
    }
    EXPECT_EQ(stopsNotAbove(stops.data(), count, NAN), 0u);
  }
}

TEST(StopSearch, IntervalHoldingTakesTheLaterOfEqualStops) {
  struct Case {
    std::vector<float> stops;
    float x;
    std::optional<std::size_t> interval;
  };
  const Case cases[] = {
      {{2, 3, 3, 5}, 1.9f, std::nullopt},
      {{2, 3, 3, 5}, 2, 0},
      {{2, 3, 3, 5}, 2.9f, 0},
      {{2, 3, 3, 5}, 3, 2},  // the later of the two stops at 3
      {{2, 3, 3, 5}, 5, 2},  // the last stop's own value
      {{2, 3, 3, 5}, 5.1f, std::nullopt},
      {{2, 3, 3, 5}, NAN, std::nullopt},
      {{0, 10, 10}, 10, 0},  // the interval that reaches the last value
      {{4, 4}, 4, 0},
      {{4}, 4, std::nullopt},
      {{}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stops.size() << " stops, x " << c.x);
    EXPECT_EQ(intervalHolding(c.stops.begin(), c.stops.size(), c.x), c.interval);
  }
}

}  // namespace
}  // namespace tintora
