// What a picture knows to be white: the rectangles it keeps as writes cut
// into them and fills grow them, and a copy's white fill that leaves out
// what is known must give the same pixels as one that fills it all.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/Pictures.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Canvas.h"
#include "harbor/graphics/WhiteRegion.h"

namespace harbor::testing {
namespace {

std::vector<TRect> Known(const WhiteRegion& region) { return {region.begin(), region.end()}; }
std::vector<TRect> Pieces(const RectPieces& pieces) { return {pieces.begin(), pieces.end()}; }

TEST(Subtract, LeavesTheBandsAboveAndBelowThenTheSides) {
  EXPECT_EQ(Pieces(Subtract(Rect(0, 0, 10, 10), Rect(3, 4, 6, 7))),
            (std::vector<TRect>{Rect(0, 0, 10, 4), Rect(0, 7, 10, 10), Rect(0, 4, 3, 7),
                                Rect(6, 4, 10, 7)}));
  EXPECT_EQ(Pieces(Subtract(Rect(0, 0, 10, 10), Rect(20, 20, 30, 30))),
            (std::vector<TRect>{Rect(0, 0, 10, 10)}));
  EXPECT_TRUE(Pieces(Subtract(Rect(2, 2, 4, 4), Rect(0, 0, 10, 10))).empty());
  EXPECT_EQ(Pieces(Subtract(Rect(0, 0, 10, 4), Rect(6, -1, 12, 9))),
            (std::vector<TRect>{Rect(0, 0, 6, 4)}));
}

TEST(WhiteRegion, GrowsAlongASideAndShrinksWhereWritten) {
  WhiteRegion region;
  region.Whitened(Rect(10, 0, 20, 5));
  region.Whitened(Rect(9, 0, 10, 5));  // a column more: one rectangle
  EXPECT_EQ(Known(region), std::vector<TRect>{Rect(9, 0, 20, 5)});
  region.Whitened(Rect(12, 1, 14, 3));  // within: nothing new
  EXPECT_EQ(Known(region), std::vector<TRect>{Rect(9, 0, 20, 5)});
  region.Whitened(Rect(0, 10, 4, 12));  // apart: kept apart
  EXPECT_EQ(Known(region).size(), 2u);
  region.Written(Rect(9, 0, 11, 5));  // the left columns taken
  region.Written(Rect(0, 10, 4, 12));  // all of the other
  EXPECT_EQ(Known(region), std::vector<TRect>{Rect(11, 0, 20, 5)});
  // A write through the middle keeps the larger side.
  region.Written(Rect(13, 0, 14, 5));
  EXPECT_EQ(Known(region), std::vector<TRect>{Rect(14, 0, 20, 5)});
  region.Forget();
  EXPECT_TRUE(Known(region).empty());
}

TEST(WhiteRegion, WhatIsNotKnownOfARectangle) {
  WhiteRegion region;
  EXPECT_EQ(Pieces(region.Unknown(Rect(0, 0, 8, 8))), std::vector<TRect>{Rect(0, 0, 8, 8)});
  region.Whitened(Rect(0, 0, 8, 6));
  EXPECT_EQ(Pieces(region.Unknown(Rect(0, 0, 8, 8))), std::vector<TRect>{Rect(0, 6, 8, 8)});
  EXPECT_TRUE(Pieces(region.Unknown(Rect(1, 1, 3, 3))).empty());
}

// Random drawing, the same on two pictures, one of which forgets what it
// knows before each step: every white fill it leaves out must have been
// white already. A step is a copy that reads partly outside its source, a
// fill, a plain or transparent draw, or a write through a row pointer.
TEST(WhiteRegion, LeavingOutWhatIsKnownGivesTheSamePixels) {
  const auto source = MakePicture(Gradient(9, 7));
  const auto ship = MakePicture(Image::Rows({"kAk", "BkC", "kkD"}));
  ship->SetTransparent(true);
  ship->SetTransparentColor(ColorFromPixel(kKey));
  TBitmap remembering;
  TBitmap forgetting;
  remembering.SetSize(23, 17);
  forgetting.SetSize(23, 17);
  std::uint32_t seed = 12345;
  const auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % std::uint32_t(range));
  };
  for (int step = 0; step < 3000; ++step) {
    const int kind = next(5);
    const int x = next(30) - 8;
    const int y = next(24) - 6;
    const int w = next(14) + 1;
    const int h = next(12) + 1;
    const int sx = next(20) - 6;
    const int sy = next(16) - 5;
    forgetting.Changed();
    for (TBitmap* picture : {&remembering, &forgetting}) {
      TCanvas& canvas = picture->Canvas();
      switch (kind) {
        case 0:
          canvas.CopyRect(Bounds(x, y, w, h), source->Canvas(), Bounds(sx, sy, w, h));
          break;
        case 1:
          canvas.FillRect(Bounds(x, y, w, h), step % 3 ? clWhite : TColor(0x00336699));
          break;
        case 2:
          canvas.Draw(x, y, *source);
          break;
        case 3:
          canvas.Draw(x, y, *ship);
          break;
        default:
          if (picture->BoundsRect().Contains(x, y)) {
            picture->ScanLine(y)[x] = Pixel(0x00123456 + step);
            picture->Changed();
          }
      }
    }
    ASSERT_TRUE(SameImage(Image::Of(remembering), Image::Of(forgetting)))
        << "step " << step << " of kind " << kind;
  }
}

}  // namespace
}  // namespace harbor::testing
