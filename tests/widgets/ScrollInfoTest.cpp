/*
 * Checks the furthest position a scroll range allows and how positions are clamped to it.
 */
#include <gtest/gtest.h>

#include <utility>

#include "harbor/widgets/ScrollInfo.h"

namespace harbor {
namespace {

// With a page the limit is Max - page + 1, so 499 and 200 give 300; where the page fills the range
// it is Min. The last case spans the whole int range, where Max - Min doesn't fit in an int.
TEST(ScrollInfo, ClampsPositionsToTheRange) {
  struct ClampCase {
    ScrollInfo Info;
    int MaxPosition;
    std::pair<int, int> InOut[3];
  };
  const ClampCase cases[] = {
      {{0, 499, 200, 0}, 300, {{-1, 0}, {150, 150}, {301, 300}}},
      // A bar without a page goes as far as Max.
      {{0, 99, 0, 0}, 99, {{-5, 0}, {99, 99}, {100, 99}}},
      {{0, 99, 100, 0}, 0, {{-5, 0}, {0, 0}, {5, 0}}},
      {{10, 19, 4, 0}, 16, {{9, 10}, {16, 16}, {17, 16}}},
      {{0, -1, 10, 0}, 0, {{-5, 0}, {0, 0}, {5, 0}}},
      {{-2147483647 - 1, 2147483647, 1, 0},
       2147483647,
       {{-3, -3}, {2147483647, 2147483647}, {0, 0}}},
  };
  for (const ClampCase& c : cases) {
    EXPECT_EQ(c.Info.MaxPosition(), c.MaxPosition) << c.Info.Min << ".." << c.Info.Max;
    for (const auto& [in, out] : c.InOut)
      EXPECT_EQ(c.Info.ClampPosition(in), out) << c.Info.Min << ".." << c.Info.Max << " " << in;
  }
}

}  // namespace
}  // namespace harbor
