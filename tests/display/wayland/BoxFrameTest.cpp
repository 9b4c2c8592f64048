// The frame we draw for the failure box where the compositor leaves frames
// to the window: a title bar with the title and a close button alone.
#include <gtest/gtest.h>

#include <string>

#include "harbor/display/wayland/BoxFrame.h"

namespace harbor {
namespace {

constexpr int kWidth = 300;  // units

TEST(BoxFrame, OnlyTheCloseButtonAtTheRightIsNotTheTitle) {
  struct Case {
    TPoint place;
    BoxFrame::Region region;
  };
  const Case cases[] = {
      {{0, 0}, BoxFrame::Region::Title},
      {{150, 12}, BoxFrame::Region::Title},
      {{kWidth - 33, 12}, BoxFrame::Region::Title},
      {{kWidth - 32, 12}, BoxFrame::Region::CloseButton},
      {{kWidth - 1, 0}, BoxFrame::Region::CloseButton},
      {{kWidth - 1, 23}, BoxFrame::Region::CloseButton},
      {{kWidth - 1, 24}, BoxFrame::Region::Title},  // below the bar: not the button
      {{kWidth, 12}, BoxFrame::Region::Title},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoxFrame::At(kWidth, c.place), c.region) << c.place.X << ", " << c.place.Y;
}

// How many pixels of a device rectangle differ from the bar's colour.
int InkIn(const TBitmap& bar, const TRect& r) {
  const Pixel ground = bar.ScanLine(0)[0];
  int ink = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) ink += bar.ScanLine(y)[x] != ground;
  return ink;
}

// At every scale the bar is 24 units high over the window's width, drawn
// at the device's pixels; the close button's cross at the right, the
// title in the middle, and nothing where libdecor's frame has its
// minimise and maximise buttons, left of the close button.
TEST(BoxFrame, TheBarHasTheTitleAndTheCloseButtonAloneAtEachScale) {
  for (const double factor : {1.0, 2.0, 1.5}) {
    SCOPED_TRACE("scale " + std::to_string(factor));
    const PixelScale scale(factor);
    BoxFrame frame;
    TBitmap bar;
    frame.Paint(bar, kWidth, scale, "seablit", true);
    ASSERT_EQ((TSize{bar.Width(), bar.Height()}), scale.Device(TSize{kWidth, 24}));
    const auto units = [&](int left, int width) {
      return scale.Device(Bounds(left, 0, width, BoxFrame::kTitleHeight));
    };
    EXPECT_GT(InkIn(bar, units(kWidth - 32, 32)), 14 * factor) << "no cross";
    EXPECT_GT(InkIn(bar, units(kWidth / 2 - 30, 60)), 0) << "no title";
    EXPECT_EQ(InkIn(bar, units(kWidth - 96, 64)), 0) << "buttons beside the close button";
  }
}

TEST(BoxFrame, AnInactiveWindowsBarIsLighter) {
  BoxFrame frame;
  TBitmap active;
  TBitmap inactive;
  frame.Paint(active, kWidth, PixelScale(), "seablit", true);
  frame.Paint(inactive, kWidth, PixelScale(), "seablit", false);
  const Pixel a = active.ScanLine(0)[0];
  const Pixel b = inactive.ScanLine(0)[0];
  EXPECT_LT(a & 0xFF, b & 0xFF);
  EXPECT_LT(a >> 16 & 0xFF, b >> 16 & 0xFF);
}

}  // namespace
}  // namespace harbor
