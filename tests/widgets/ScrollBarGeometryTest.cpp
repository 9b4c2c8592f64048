/*
 * Checks how a scroll bar's bounds and ScrollInfo become arrows, a track and a thumb, how points
 * map back to those parts, and how thumb offsets and scroll positions convert into each other. The
 * layout table fixes the numbers; the hit tests reuse bars from it, and the drag tests check the
 * two conversions mainly against each other. Bars without a thumb are included, since they must
 * still give defined answers.
 */
#include <gtest/gtest.h>

#include "harbor/core/Exceptions.h"
#include "harbor/widgets/ScrollBarGeometry.h"

namespace harbor {
namespace {

// Comparing this text compares all four edges, and a failure prints both rectangles. An absent
// thumb must be 0,0-0,0, not just any empty rectangle.
std::string Show(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + "-" + std::to_string(r.Right) +
         "," + std::to_string(r.Bottom);
}

TEST(ScrollBarThickness, ScalesWithTheDisplay) {
  // The expected value is a sixth of the pixels per inch, so 96 gives 16 and 120 gives 20. At 1
  // the division would give 0, but the result is held at 1.
  const std::pair<int, int> cases[] = {{96, 16}, {120, 20}, {144, 24}, {72, 12}, {1, 1}};
  for (const auto& [ppi, thickness] : cases) EXPECT_EQ(ScrollBarThickness(ppi), thickness) << ppi;
  EXPECT_THROW(ScrollBarThickness(0), Exception);
}

struct LayoutCase {
  const char* Name;
  TRect Bounds;
  ScrollBarKind Kind;
  ScrollInfo Info;
  TRect Less, Track, More, Thumb;  // an empty Thumb: none
};

constexpr auto H = ScrollBarKind::Horizontal;
constexpr auto V = ScrollBarKind::Vertical;

// Positions scale onto the travel: 150 of 300 gives 50.5 of 101 pixels, rounded to 51, so the
// thumb starts at 16 + 51 = 67. A page of 10 in 10000 would come to less than a pixel, so the
// thumb is held at 8, and a track of 8 or less shows none. Without a page the thumb is as long as
// the bar is thick. A bar of 25 pixels can't hold two 16-pixel arrows, so they take 12 each and
// leave 1 for the track.
TEST(ScrollBarGeometry, PlacesArrowsTrackAndThumb) {
  // A 200-pixel bar has a 168-pixel track; 200 of 500 units visible make a
  // thumb of 67 pixels with 101 pixels to travel over positions 0 to 300.
  // One case to two lines reads as a table.
  // clang-format off
  const LayoutCase cases[] = {
      {"at the start", Bounds(0, 0, 200, 16), H, {0, 499, 200, 0},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(16, 0, 83, 16)},
      {"in the middle", Bounds(0, 0, 200, 16), H, {0, 499, 200, 150},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(67, 0, 134, 16)},
      {"at the end", Bounds(0, 0, 200, 16), H, {0, 499, 200, 300},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(117, 0, 184, 16)},
      {"beyond the end", Bounds(0, 0, 200, 16), H, {0, 499, 200, 450},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(117, 0, 184, 16)},
      {"before the start", Bounds(0, 0, 200, 16), H, {0, 499, 200, -7},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(16, 0, 83, 16)},
      {"vertical, placed", Bounds(50, 30, 16, 100), V, {0, 99, 50, 25},
       Rect(50, 30, 66, 46), Rect(50, 46, 66, 114), Rect(50, 114, 66, 130), Rect(50, 63, 66, 97)},
      {"range not from 0", Bounds(0, 0, 200, 16), H, {100, 599, 200, 400},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(117, 0, 184, 16)},
      {"tiny page: shortest thumb", Bounds(0, 0, 200, 16), H, {0, 9999, 10, 0},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(16, 0, 24, 16)},
      {"no page: square thumb", Bounds(0, 0, 200, 16), H, {0, 99, 0, 99},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), Rect(168, 0, 184, 16)},
      {"thicker bar", Bounds(0, 0, 20, 300), V, {0, 519, 260, 0},
       Rect(0, 0, 20, 20), Rect(0, 20, 20, 280), Rect(0, 280, 20, 300), Rect(0, 20, 20, 150)},
      {"all visible: no thumb", Bounds(0, 0, 200, 16), H, {0, 99, 100, 0},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), TRect{}},
      {"page larger than the range", Bounds(0, 0, 200, 16), H, {0, 99, 500, 0},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), TRect{}},
      {"empty range", Bounds(0, 0, 200, 16), H, {0, -1, 10, 0},
       Rect(0, 0, 16, 16), Rect(16, 0, 184, 16), Rect(184, 0, 200, 16), TRect{}},
      {"track as short as the thumb", Bounds(0, 0, 40, 16), H, {0, 999, 10, 0},
       Rect(0, 0, 16, 16), Rect(16, 0, 24, 16), Rect(24, 0, 40, 16), TRect{}},
      {"too short for square arrows", Bounds(0, 0, 16, 25), V, {0, 999, 10, 0},
       Rect(0, 0, 16, 12), Rect(0, 12, 16, 13), Rect(0, 13, 16, 25), TRect{}},
      {"no length", Bounds(0, 0, 0, 16), H, {0, 999, 10, 0},
       Rect(0, 0, 0, 16), Rect(0, 0, 0, 16), Rect(0, 0, 0, 16), TRect{}},
  };
  // clang-format on
  for (const LayoutCase& c : cases) {
    const ScrollBarGeometry bar(c.Bounds, c.Kind, c.Info);
    EXPECT_EQ(Show(bar.LessArrowRect()), Show(c.Less)) << c.Name;
    EXPECT_EQ(Show(bar.TrackRect()), Show(c.Track)) << c.Name;
    EXPECT_EQ(Show(bar.MoreArrowRect()), Show(c.More)) << c.Name;
    EXPECT_EQ(bar.HasThumb(), !c.Thumb.IsEmpty()) << c.Name;
    EXPECT_EQ(Show(bar.ThumbRect()), Show(c.Thumb)) << c.Name;
  }
}

TEST(ScrollBarGeometry, HitTestsEveryPart) {
  // Thumb from 67 to 134, as in the layout above.
  const ScrollBarGeometry bar(Bounds(0, 0, 200, 16), H, {0, 499, 200, 150});
  // Left and top edges belong to a part, right and bottom ones to the next: 66 is still track, 67
  // to 133 the thumb, 134 track again. Points just outside the bounds hit nothing.
  const std::pair<TPoint, ScrollBarPart> cases[] = {
      {{0, 0}, ScrollBarPart::LessArrow},   {{15, 15}, ScrollBarPart::LessArrow},
      {{16, 8}, ScrollBarPart::LessTrack},  {{66, 8}, ScrollBarPart::LessTrack},
      {{67, 8}, ScrollBarPart::Thumb},      {{133, 0}, ScrollBarPart::Thumb},
      {{134, 8}, ScrollBarPart::MoreTrack}, {{183, 15}, ScrollBarPart::MoreTrack},
      {{184, 8}, ScrollBarPart::MoreArrow}, {{199, 15}, ScrollBarPart::MoreArrow},
      {{200, 8}, ScrollBarPart::None},      {{-1, 8}, ScrollBarPart::None},
      {{100, 16}, ScrollBarPart::None},     {{100, -1}, ScrollBarPart::None},
  };
  for (const auto& [point, part] : cases)
    EXPECT_EQ(bar.HitTest(point), part) << point.X << "," << point.Y;

  const ScrollBarGeometry vertical(Bounds(50, 30, 16, 100), V, {0, 99, 50, 25});
  const std::pair<TPoint, ScrollBarPart> vertical_cases[] = {
      {{50, 30}, ScrollBarPart::LessArrow}, {{60, 50}, ScrollBarPart::LessTrack},
      {{60, 63}, ScrollBarPart::Thumb},     {{65, 96}, ScrollBarPart::Thumb},
      {{60, 97}, ScrollBarPart::MoreTrack}, {{60, 129}, ScrollBarPart::MoreArrow},
      {{49, 60}, ScrollBarPart::None},      {{60, 130}, ScrollBarPart::None},
  };
  for (const auto& [point, part] : vertical_cases)
    EXPECT_EQ(vertical.HitTest(point), part) << point.X << "," << point.Y;

  // Without a thumb the track does nothing; the arrows still answer.
  const ScrollBarGeometry still(Bounds(0, 0, 200, 16), H, {0, 99, 100, 0});
  EXPECT_EQ(still.HitTest({100, 8}), ScrollBarPart::None);
  EXPECT_EQ(still.HitTest({5, 8}), ScrollBarPart::LessArrow);
}

TEST(ScrollBarGeometry, DraggingMapsOffsetsAndPositionsBothWays) {
  struct DragCase {
    const char* Name;
    ScrollInfo Info;
  };
  // Travel is the track less the thumb: for 0 to 149 with a page of 100 the thumb is 168 * 100 /
  // 150 = 112, leaving 56. Steps run from Min to Max - page + 1, here 50. The last case has a
  // thumb of 34, a travel of 134 and 400 steps from -300 to 100.
  const DragCase cases[] = {
      {"more pixels than positions", {0, 149, 100, 0}},   // travel 56, 50 steps
      {"as many pixels as positions", {0, 152, 0, 0}},    // travel 152, 152 steps
      {"more positions than pixels", {0, 4999, 100, 0}},  // travel 160, 4900 steps
      {"range not from 0", {-300, 199, 100, 0}},
  };
  for (const DragCase& c : cases) {
    const ScrollBarGeometry bar(Bounds(0, 0, 200, 16), H, c.Info);
    ASSERT_TRUE(bar.HasThumb()) << c.Name;
    const int travel = bar.ThumbTravel();
    const int steps = bar.Info().MaxPosition() - c.Info.Min;
    EXPECT_EQ(bar.ThumbOffsetForPosition(c.Info.Min), 0) << c.Name;
    EXPECT_EQ(bar.ThumbOffsetForPosition(bar.Info().MaxPosition()), travel) << c.Name;
    EXPECT_EQ(bar.PositionForThumbOffset(0), c.Info.Min) << c.Name;
    EXPECT_EQ(bar.PositionForThumbOffset(travel), bar.Info().MaxPosition()) << c.Name;
    // Offsets past either end of the travel are clamped to the first or last position.
    EXPECT_EQ(bar.PositionForThumbOffset(-40), c.Info.Min) << c.Name;
    EXPECT_EQ(bar.PositionForThumbOffset(travel + 40), bar.Info().MaxPosition()) << c.Name;
    // Whichever side is finer, going there and back returns to the start.
    if (travel >= steps) {
      // With at least as many pixels as steps, each position needs an offset of its own, so none
      // is lost on the way.
      for (int p = c.Info.Min; p <= bar.Info().MaxPosition(); ++p)
        ASSERT_EQ(bar.PositionForThumbOffset(bar.ThumbOffsetForPosition(p)), p) << c.Name;
    }
    if (steps >= travel) {
      // With more steps than pixels, several positions share a pixel, so only the trip from offset
      // to position and back is exact. With 152 of each, both loops run.
      for (int o = 0; o <= travel; ++o)
        ASSERT_EQ(bar.ThumbOffsetForPosition(bar.PositionForThumbOffset(o)), o) << c.Name;
    }
    // Neither direction ever runs backwards.
    for (int o = 1; o <= travel; ++o)
      ASSERT_GE(bar.PositionForThumbOffset(o), bar.PositionForThumbOffset(o - 1)) << c.Name;
  }
  const ScrollBarGeometry still(Bounds(0, 0, 200, 16), H, {0, 99, 100, 0});
  // No thumb means no travel, so 50 converts to 0 in both directions; 0 is also this range's Min.
  EXPECT_EQ(still.PositionForThumbOffset(50), 0);
  EXPECT_EQ(still.ThumbOffsetForPosition(50), 0);
}

TEST(ScrollBarGeometry, TheThumbFollowsThePosition) {
  const ScrollBarGeometry at_start(Bounds(0, 0, 200, 16), H, {0, 4999, 100, 0});
  const int travel = at_start.ThumbTravel();
  // Offsets at and next to both ends, and one between them. 160 / 3 = 53 falls near position 1623
  // of 4900, and a bar built there must put its thumb back at 53.
  for (int offset : {0, 1, travel / 3, travel - 1, travel}) {
    const int position = at_start.PositionForThumbOffset(offset);
    const ScrollBarGeometry moved(Bounds(0, 0, 200, 16), H, {0, 4999, 100, position});
    EXPECT_EQ(moved.ThumbRect().Left, moved.TrackRect().Left + offset) << offset;
  }
}

}  // namespace
}  // namespace harbor
