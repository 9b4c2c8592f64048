// Icon shapes: which points they hold, and how layers and the outline make
// the colour at a point.
#include <gtest/gtest.h>

#include "IconDrawing.h"

namespace seaships {
namespace {

using harbor::RGB;

TEST(IconDrawing, ShapesHoldTheirPoints) {
  struct Case {
    const char* name;
    // Made of a shape, a colour and, where given, the width of a band along the shape's edge. The
    // colour has no part in Contains, so it is 0 here.
    IconLayer layer;
    IconPoint point;
    bool inside;
  };
  const Disc disc{{10, 10}, 5};
  const RoundedRect rounded{0, 0, 20, 10, 4};
  const Polygon triangle{{{0, 0}, {10, 0}, {0, 10}}};
  // The edge counts as inside: (15, 10) is exactly 5 from the disc's centre, while (14, 14) is
  // about 5.66 away. The rounded corner turns around (4, 4), and (0.5, 0.5) is about 4.95 from
  // there, beyond the radius of 4. A band of 2 on the disc holds distances from 3 to 5, so 2.9
  // falls out.
  const Case cases[] = {
      {"disc centre", {disc, 0}, {10, 10}, true},
      {"disc edge", {disc, 0}, {15, 10}, true},
      {"past the disc's edge", {disc, 0}, {15.1, 10}, false},
      {"inside the disc's square, outside the disc", {disc, 0}, {14, 14}, false},
      {"rounded corner cut off", {rounded, 0}, {0.5, 0.5}, false},
      {"rounded rectangle beside the corner", {rounded, 0}, {4, 0.5}, true},
      {"rounded rectangle's straight edge", {rounded, 0}, {20, 5}, true},
      {"triangle inside", {triangle, 0}, {2, 2}, true},
      {"triangle across its slanted edge", {triangle, 0}, {6, 6}, false},
      {"a band holds the rim", {disc, 0, 2}, {14, 10}, true},
      {"a band leaves the middle", {disc, 0, 2}, {12.9, 10}, false},
      {"a rectangle's band holds its edge", {rounded, 0, 1}, {10, 9.5}, true},
      {"a rectangle's band leaves its middle", {rounded, 0, 1}, {10, 5}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Contains(c.layer, c.point), c.inside) << c.name;
}

TEST(IconDrawing, LaterLayersLieOverEarlierOnesCutToTheOutline) {
  // The first layer covers all 48 x 48 units, so only the outline can leave (2, 2) without a
  // colour. Both layers hold (24, 30), where the later one wins.
  const IconDrawing icon{Disc{{24, 24}, 20},
                         {{RoundedRect{0, 0, 48, 48, 0}, RGB(1, 2, 3)},
                          {RoundedRect{0, 20, 48, 48, 0}, RGB(4, 5, 6)}}};
  EXPECT_EQ(ColourAt(icon, {24, 10}), RGB(1, 2, 3));
  EXPECT_EQ(ColourAt(icon, {24, 30}), RGB(4, 5, 6));
  EXPECT_EQ(ColourAt(icon, {2, 2}), std::nullopt);
}

// Each of the 4 pixels spans 12 of the 48 units, so the centres lie at 6, 18, 30 and 42. The
// outline ends at 24, between the second and the third.
TEST(IconDrawing, DrawsEachPixelFromItsCentreWithTheRestSeeThrough) {
  // A square over the icon's left half: at 4 pixels, the two left columns.
  const IconDrawing icon{RoundedRect{0, 0, 24, 48, 0}, {{RoundedRect{0, 0, 48, 48, 0}, RGB(9, 8, 7)}}};
  harbor::TBitmap picture;
  DrawIcon(icon, 4, picture);
  ASSERT_EQ(picture.Width(), 4);
  ASSERT_EQ(picture.Height(), 4);
  ASSERT_TRUE(picture.Transparent());
  const harbor::Pixel key = harbor::PixelFromColor(picture.TransparentColor());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(picture.ScanLine(y)[x], x < 2 ? harbor::PixelFromRGB(9, 8, 7) : key)
          << "at (" << x << ", " << y << ")";
}

}  // namespace
}  // namespace seaships
