// The programs' icons: each filled inside its outline, see-through outside
// it, a picture rather than a plain badge, and the two unlike each other.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ProgramIcons.h"

namespace seaships {
namespace {

using harbor::Pixel;
using harbor::TBitmap;

struct Named {
  const char* name;
  const IconDrawing& icon;
};

TEST(ProgramIcons, AreFilledInsideTheirOutlineAndSeeThroughOutside) {
  for (const Named& n : {Named{"seablit", SeablitIcon()}, Named{"seaslide", SeaslideIcon()}}) {
    SCOPED_TRACE(n.name);
    TBitmap picture;
    DrawIcon(n.icon, kWindowIconSize, picture);
    const Pixel key = harbor::PixelFromColor(picture.TransparentColor());
    std::set<Pixel> colours;
    int see_through = 0;
    for (int y = 0; y < kWindowIconSize; ++y)
      for (int x = 0; x < kWindowIconSize; ++x) {
        const IconPoint centre{x + 0.5, y + 0.5};
        const Pixel pixel = picture.ScanLine(y)[x];
        EXPECT_EQ(pixel == key, !Contains(n.icon.Outline, centre)) << "at (" << x << ", " << y << ")";
        if (pixel == key) ++see_through; else colours.insert(pixel);
      }
    EXPECT_EQ(picture.ScanLine(0)[0], key) << "the corner is not see-through";
    EXPECT_GT(see_through, 0);
    // A plain badge would be one or two colours.
    EXPECT_GE(colours.size(), 6u);
  }
}

TEST(ProgramIcons, DifferFromEachOtherInMostPixels) {
  TBitmap blit, slide;
  DrawIcon(SeablitIcon(), kWindowIconSize, blit);
  DrawIcon(SeaslideIcon(), kWindowIconSize, slide);
  int differing = 0;
  for (int y = 0; y < kWindowIconSize; ++y)
    for (int x = 0; x < kWindowIconSize; ++x)
      if (blit.ScanLine(y)[x] != slide.ScanLine(y)[x]) ++differing;
  EXPECT_GT(differing, kWindowIconSize * kWindowIconSize * 3 / 4);
}

}  // namespace
}  // namespace seaships
