// The ship icon: a disc with see-through corners and a picture on it.
#include <gtest/gtest.h>

#include <set>

#include "ShipIcon.h"

namespace seaships {

using harbor::Pixel;
using harbor::TBitmap;

namespace {

TEST(ShipIcon, IsAnOpaqueDiscWithAPictureOnIt) {
  TBitmap icon;
  DrawShipIcon(icon);
  ASSERT_EQ(icon.Width(), kShipIconSize);
  ASSERT_EQ(icon.Height(), kShipIconSize);
  ASSERT_TRUE(icon.Transparent());
  const Pixel key = harbor::PixelFromColor(icon.TransparentColor());

  const double centre = kShipIconSize / 2.0;
  const double radius = kShipIconSize / 2.0;
  std::set<Pixel> colours;
  for (int y = 0; y < kShipIconSize; ++y)
    for (int x = 0; x < kShipIconSize; ++x) {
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
}  // namespace seaships
