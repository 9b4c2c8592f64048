#include <gtest/gtest.h>

#include <vector>

#include "harbor/graphics/RectMerge.h"

namespace harbor {
namespace {

TEST(MergedWithin, MergesWhatIsWorthMergingClipsAndNeverExceedsTheWindow) {
  const TRect window = Bounds(0, 0, 100, 80);
  struct Case {
    const char* name;
    std::vector<TRect> changed;
    std::vector<TRect> sent;
  };
  const Case cases[] = {
      {"a picture moved a step", {Bounds(10, 10, 30, 20), Bounds(11, 10, 30, 20)},
       {Bounds(10, 10, 31, 20)}},
      {"two places far apart", {Bounds(0, 0, 10, 10), Bounds(80, 60, 10, 10)},
       {Bounds(0, 0, 10, 10), Bounds(80, 60, 10, 10)}},
      {"the same place twice", {Bounds(5, 5, 10, 10), Bounds(5, 5, 10, 10)}, {Bounds(5, 5, 10, 10)}},
      {"partly outside the window", {Bounds(90, 70, 20, 20)}, {Bounds(90, 70, 10, 10)}},
      {"wholly outside or empty", {Bounds(200, 0, 10, 10), Bounds(5, 5, 0, 10)}, {}},
      // Two bands and a column, no two of them worth merging, hold more
      // pixels than the window: they go as the one rectangle holding them.
      {"more pixels than the window",
       {Bounds(0, 0, 100, 30), Bounds(0, 50, 100, 30), Bounds(0, 0, 30, 80)},
       {Bounds(0, 0, 100, 80)}},
  };
  for (const Case& c : cases) EXPECT_EQ(MergedWithin(c.changed, window), c.sent) << c.name;
}

}  // namespace
}  // namespace harbor
