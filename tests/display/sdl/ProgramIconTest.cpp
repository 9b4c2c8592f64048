// The program's icon: a disc with see-through corners and a picture on it.
#include <gtest/gtest.h>

#include <set>

#include "harbor/display/ProgramIcon.h"

namespace harbor::testing {
namespace {

TEST(ProgramIcon, IsAnOpaqueDiscWithAPictureOnIt) {
  TBitmap icon;
  DrawProgramIcon(icon);
  ASSERT_EQ(icon.Width(), kProgramIconSize);
  ASSERT_EQ(icon.Height(), kProgramIconSize);
  ASSERT_TRUE(icon.Transparent());
  const Pixel key = PixelFromColor(icon.TransparentColor());

  const double centre = kProgramIconSize / 2.0;
  const double radius = kProgramIconSize / 2.0;
  std::set<Pixel> colours;
  for (int y = 0; y < kProgramIconSize; ++y)
    for (int x = 0; x < kProgramIconSize; ++x) {
      const double dx = x + 0.5 - centre;
      const double dy = y + 0.5 - centre;
      const double distance_squared = dx * dx + dy * dy;
      const Pixel pixel = icon.ScanLine(y)[x];
      if (distance_squared > radius * radius) {
        EXPECT_EQ(pixel, key) << "outside the disc at (" << x << ", " << y << ")";
      } else if (distance_squared < (radius - 2) * (radius - 2)) {
        EXPECT_NE(pixel, key) << "a hole in the disc at (" << x << ", " << y << ")";
        colours.insert(pixel);
      }
    }
  // A plain disc would be one or two colours.
  EXPECT_GE(colours.size(), 5u);
}

}  // namespace
}  // namespace harbor::testing
