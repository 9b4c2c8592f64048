/*
 * Paints scroll bars into bitmaps prefilled with a sentinel colour and inspects the pixels. The
 * part rectangles come from the same ScrollBarGeometry that is handed to PaintScrollBar, so the
 * tests look where the painter was told to draw. PixelsOf gathers the places of one colour, which
 * lets arrow shapes be compared as sets and moved by a pixel.
 */
#include <gtest/gtest.h>

#include <set>

#include "Pictures.h"
#include "harbor/widgets/ScrollBarView.h"

namespace harbor {
namespace {

using testing::MakeFilled;

constexpr Pixel kSentinel = 0x00123456;
constexpr auto H = ScrollBarKind::Horizontal;
constexpr auto V = ScrollBarKind::Vertical;

// Reads ScanLine with no bounds check of its own, so area must lie within the picture. The points
// are in picture coordinates, not relative to area.
std::set<std::pair<int, int>> PixelsOf(const TBitmap& picture, const TRect& area, Pixel pixel) {
  std::set<std::pair<int, int>> found;
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x)
      if (picture.ScanLine(y)[x] == pixel) found.insert({x, y});
  return found;
}

struct PaintCase {
  const char* Name;
  TRect Bounds;
  ScrollBarKind Kind;
  ScrollInfo Info;
  ScrollBarPart Pressed;
};

// A pixel must still hold the sentinel exactly when it lies outside the bounds, so both a gap in
// the bar and a stray pixel fail. This needs the painter not to use the sentinel's value itself.
// Two bars run over an edge of the 240 x 180 picture.
TEST(PaintScrollBar, CoversItsBoundsAndNothingElse) {
  const PaintCase cases[] = {
      {"horizontal", Bounds(10, 20, 200, 16), H, {0, 499, 200, 150}, ScrollBarPart::None},
      {"vertical, thumb held", Bounds(5, 3, 16, 150), V, {0, 299, 100, 100}, ScrollBarPart::Thumb},
      {"track held", Bounds(10, 20, 200, 16), H, {0, 499, 200, 150}, ScrollBarPart::MoreTrack},
      {"arrow held", Bounds(10, 20, 200, 16), H, {0, 499, 200, 150}, ScrollBarPart::LessArrow},
      {"nothing to scroll", Bounds(10, 20, 200, 16), H, {0, 99, 100, 0}, ScrollBarPart::None},
      {"short", Bounds(30, 30, 20, 16), H, {0, 99, 10, 0}, ScrollBarPart::MoreArrow},
      {"past the right edge", Bounds(200, 40, 100, 16), H, {0, 99, 10, 0}, ScrollBarPart::None},
      {"past the top edge", Bounds(100, -50, 16, 80), V, {0, 99, 10, 90}, ScrollBarPart::None},
  };
  for (const PaintCase& c : cases) {
    TBitmap picture;
    MakeFilled(picture, 240, 180, kSentinel);
    PaintScrollBar(picture, ScrollBarGeometry(c.Bounds, c.Kind, c.Info), c.Pressed);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        ASSERT_EQ(picture.ScanLine(y)[x] == kSentinel, !c.Bounds.Contains(x, y))
            << c.Name << " at " << x << "," << y;
  }
}

TEST(PaintScrollBar, ArrowsAreBlackAndMoveWhenHeld) {
  const TRect bounds = Bounds(0, 0, 16, 120);
  const ScrollBarGeometry bar(bounds, V, {0, 299, 100, 0});
  TBitmap released;
  TBitmap held;
  MakeFilled(released, 16, 120, kSentinel);
  MakeFilled(held, 16, 120, kSentinel);
  PaintScrollBar(released, bar, ScrollBarPart::None);
  PaintScrollBar(held, bar, ScrollBarPart::MoreArrow);

  const Pixel black = PixelOf(clBlack);
  // The rows hold 1, 3, 5 and 7 pixels, 16 in all. An exact count works only because the bevel's
  // dark shadow is a different colour from black.
  const auto up = PixelsOf(released, bar.LessArrowRect(), black);
  const auto down = PixelsOf(released, bar.MoreArrowRect(), black);
  // Seven pixels wide at the base, one at the tip, four rows.
  EXPECT_EQ(up.size(), 16u);
  EXPECT_EQ(down.size(), 16u);
  EXPECT_TRUE(up.count({7, 6}) && up.count({4, 9}) && up.count({10, 9})) << "up arrow's shape";
  EXPECT_TRUE(down.count({7, 113}) && down.count({4, 110})) << "down arrow's shape";

  // A held arrow must be the same shape one pixel right and down: the tip at 7,113 moves to 8,114.
  // The other arrow stays put.
  std::set<std::pair<int, int>> shifted;
  for (const auto& [x, y] : down) shifted.insert({x + 1, y + 1});
  EXPECT_EQ(PixelsOf(held, bar.MoreArrowRect(), black), shifted);
  EXPECT_EQ(PixelsOf(held, bar.LessArrowRect(), black), up);
}

TEST(PaintScrollBar, ArrowsAreGreyWithNothingToScroll) {
  const ScrollBarGeometry bar(Bounds(0, 0, 100, 16), H, {0, 99, 100, 0});
  TBitmap picture;
  MakeFilled(picture, 100, 16, kSentinel);
  PaintScrollBar(picture, bar, ScrollBarPart::None);
  EXPECT_TRUE(PixelsOf(picture, picture.BoundsRect(), PixelOf(clBlack)).empty());
  // The dark line runs along the right and bottom of the 16 x 16 arrow button: 16 + 16 less the
  // shared corner is 31.
  EXPECT_EQ(PixelsOf(picture, bar.LessArrowRect(), PixelOf(cl3DDkShadow)).size(), 31u)
      << "only the dark bevel";
  // The area from 4 to 11 leaves out the bevel, so shadow pixels found there belong to the greyed
  // arrow.
  EXPECT_FALSE(PixelsOf(picture, Rect(4, 4, 12, 12), PixelOf(clBtnShadow)).empty());
}

TEST(PaintScrollBar, TrackIsACheckerboardInvertedWhereHeld) {
  const ScrollBarGeometry bar(Bounds(0, 0, 200, 16), H, {0, 499, 200, 150});
  const Pixel light = PixelOf(clBtnHighlight);
  const Pixel face = PixelOf(clBtnFace);
  for (ScrollBarPart held : {ScrollBarPart::None, ScrollBarPart::LessTrack}) {
    TBitmap picture;
    MakeFilled(picture, 200, 16, kSentinel);
    PaintScrollBar(picture, bar, held);
    const TRect less = Rect(16, 0, bar.ThumbRect().Left, 16);
    const TRect more = Rect(bar.ThumbRect().Right, 0, 184, 16);
    for (const TRect& piece : {less, more}) {
      const bool inverted = held == ScrollBarPart::LessTrack && piece == less;
      for (int y = piece.Top; y < piece.Bottom; ++y)
        for (int x = piece.Left; x < piece.Right; ++x) {
          Pixel expected = (x + y) % 2 ? face : light;
          // The complement also sets the unused top byte, so it is masked off: 0x00C0C0C0 would
          // give 0x003F3F3F.
          if (inverted) expected = ~expected & 0x00FFFFFF;
          ASSERT_EQ(picture.ScanLine(y)[x], expected) << x << "," << y;
        }
    }
    const TRect thumb = bar.ThumbRect();
    EXPECT_EQ(picture.ScanLine(thumb.Top)[thumb.Left], PixelOf(cl3DLight));
    EXPECT_EQ(picture.ScanLine(thumb.Top + 1)[thumb.Left + 1], light);
    EXPECT_EQ(picture.ScanLine(thumb.Bottom - 1)[thumb.Right - 1], PixelOf(cl3DDkShadow));
    EXPECT_EQ(picture.ScanLine(8)[(thumb.Left + thumb.Right) / 2], face);
  }
}

TEST(PaintScrollCorner, FillsTheSquareWithTheButtonFace) {
  TBitmap picture;
  MakeFilled(picture, 40, 40, kSentinel);
  const TRect corner = Bounds(24, 24, 16, 16);
  PaintScrollCorner(picture, corner);
  // 16 x 16 is 256. Equal counts for the whole picture and the corner show that no face pixel lies
  // outside it.
  EXPECT_EQ(PixelsOf(picture, picture.BoundsRect(), PixelOf(clBtnFace)).size(), 256u);
  EXPECT_EQ(PixelsOf(picture, corner, PixelOf(clBtnFace)).size(), 256u);
}

}  // namespace
}  // namespace harbor
