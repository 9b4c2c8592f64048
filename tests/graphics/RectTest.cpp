// The rectangle helpers that carry logic: empties and the ends of the range.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "graphics/Pictures.h"
#include "harbor/graphics/Rect.h"

namespace harbor::testing {
namespace {

using testing::PrintTo;

struct Pair {
  std::string name;
  TRect a;
  TRect b;
  bool intersect_empty;
  TRect intersection;  // compared only when not empty
  TRect union_;
};

// Right and bottom are exclusive: "Touching" meets at x = 2 and shares no pixel. An empty
// rectangle adds nothing to a union, so "FirstEmpty" gives (0, 0, 2, 2) instead of stretching to
// (10, 20). "SecondEmpty" is empty by having its right and bottom before its left and top.
const Pair kPairs[] = {
    {"Overlapping", Rect(0, 0, 4, 4), Rect(2, 1, 6, 3), false, Rect(2, 1, 4, 3), Rect(0, 0, 6, 4)},
    {"Inside", Rect(0, 0, 9, 9), Rect(2, 2, 3, 3), false, Rect(2, 2, 3, 3), Rect(0, 0, 9, 9)},
    {"Touching", Rect(0, 0, 2, 2), Rect(2, 0, 4, 2), true, {}, Rect(0, 0, 4, 2)},
    {"Apart", Rect(0, 0, 1, 1), Rect(5, 5, 6, 6), true, {}, Rect(0, 0, 6, 6)},
    {"FirstEmpty", Rect(10, 10, 10, 20), Rect(0, 0, 2, 2), true, {}, Rect(0, 0, 2, 2)},
    {"SecondEmpty", Rect(0, 0, 2, 2), Rect(-5, -5, -9, -9), true, {}, Rect(0, 0, 2, 2)},
    {"WholeRange", Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), Rect(-1, -1, 1, 1), false,
     Rect(-1, -1, 1, 1), Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)},
};

class RectPairs : public ::testing::TestWithParam<Pair> {};

TEST_P(RectPairs, IntersectAndUnion) {
  const Pair& p = GetParam();
  // Neither operation may depend on which rectangle is asked, so each pair runs both ways round.
  for (bool swapped : {false, true}) {
    const TRect& a = swapped ? p.b : p.a;
    const TRect& b = swapped ? p.a : p.b;
    EXPECT_EQ(a.Intersect(b).IsEmpty(), p.intersect_empty) << "swapped " << swapped;
    EXPECT_EQ(a.Intersects(b), !p.intersect_empty) << "swapped " << swapped;
    // An empty intersection may have any coordinates; only its emptiness is checked.
    if (!p.intersect_empty) {
      EXPECT_EQ(a.Intersect(b), p.intersection) << "swapped " << swapped;
    }
    EXPECT_EQ(a.Union(b), p.union_) << "swapped " << swapped;
  }
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Pairs, RectPairs, ::testing::ValuesIn(kPairs),
                         [](const auto& info) { return info.param.name; });

TEST(RectRange, ArithmeticStopsAtTheEndsOfTheRange) {
  // INT_MAX - 10 + 160 stops at INT_MAX, and INT_MIN - 5 at INT_MIN.
  EXPECT_EQ(Bounds(INT_MAX - 10, INT_MIN, 160, -5), Rect(INT_MAX - 10, INT_MIN, INT_MAX, INT_MIN));
  EXPECT_EQ(Bounds(-160, 100, 160, 78), Rect(-160, 100, 0, 178));
  // The true width, 2^32 - 1, does not fit an int.
  EXPECT_EQ(Rect(INT_MIN, 0, INT_MAX, 1).Width(), INT_MAX);
  EXPECT_EQ(Rect(0, INT_MAX, 0, INT_MIN).Height(), INT_MIN);
  // Each side stops by itself: the left moves one step and meets the right at INT_MAX, while the
  // bottom moves the full five.
  EXPECT_EQ(Rect(INT_MAX - 1, INT_MIN + 1, INT_MAX, 0).Offset(5, -5),
            Rect(INT_MAX, INT_MIN, INT_MAX, -5));
}

}  // namespace
}  // namespace harbor::testing
