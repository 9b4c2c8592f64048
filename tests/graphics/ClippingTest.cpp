// A ship drawn anywhere, even far beyond the surface, changes exactly the
// surface pixels it covers and nothing else.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "graphics/Pictures.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Blit.h"
#include "harbor/graphics/Rect.h"

namespace harbor::testing {
namespace {

using testing::PrintTo;

// The surface is larger than the 6x4 ship in both directions, so the ship can lie wholly inside or
// cross one edge at a time. The positions in kPlaces are worked out from these sizes.
constexpr int kSurfaceW = 20;
constexpr int kSurfaceH = 12;

// 'k' is the key pixel. It forms most of the border and also sits between B and C, so a keyed draw
// has to skip pixels in the middle of a row as well as at its ends.
Image Ship() {
  return Image::Rows({
      "kkkkkk",
      "kABkCk",
      "kDEFGk",
      "kkHIkk",
  });
}

enum class Way { DrawOpaque, DrawKeyed, CopyRectInto };

struct Place {
  std::string name;
  int x;
  int y;
};

// The expectation, pixel by pixel from the definition of a draw.
Image Expected(Image surface, const Image& ship, std::int64_t x, std::int64_t y, Way way) {
  for (int sy = 0; sy < ship.height; ++sy)
    for (int sx = 0; sx < ship.width; ++sx) {
      // x and y are 64-bit here, so a ship at INT_MAX gives INT_MAX + 5 for its last column
      // instead of overflowing, and is then found to be outside.
      if (!surface.Contains(x + sx, y + sy)) continue;
      if (way == Way::DrawKeyed && ship.At(sx, sy) == kKey) continue;
      surface.At(x + sx, y + sy) = ship.At(sx, sy);
    }
  // The surface came in by value, so the caller's image still holds the state before the draw.
  return surface;
}

void Apply(TBitmap& surface, TBitmap& ship, int x, int y, Way way) {
  switch (way) {
    case Way::DrawOpaque:
      surface.Canvas().Draw(x, y, ship);
      break;
    case Way::DrawKeyed:
      // Transparency belongs to the drawn picture, not to the surface; the same Draw call is
      // opaque without these two settings.
      ship.SetTransparent(true);
      ship.SetTransparentColor(ColorFromPixel(kKey));
      surface.Canvas().Draw(x, y, ship);
      break;
    case Way::CopyRectInto:
      // CopyRect takes rectangles instead of a position. Building the destination from the ship's
      // own sides keeps a copy within the range at its original size.
      surface.Canvas().CopyRect(Bounds(x, y, ship.Width(), ship.Height()), ship.Canvas(),
                                ship.BoundsRect());
      break;
  }
}

class Clipping : public ::testing::TestWithParam<std::tuple<Place, Way>> {};

TEST_P(Clipping, TouchesOnlyTheCoveredPixels) {
  const auto& [place, way] = GetParam();
  const Image before = Gradient(kSurfaceW, kSurfaceH);
  auto surface = MakePicture(before);
  auto ship = MakePicture(Ship());
  Apply(*surface, *ship, place.x, place.y, way);
  // Compares the whole surface, so a stray write far from the ship fails as surely as a wrong
  // pixel under it.
  EXPECT_TRUE(SameImage(Image::Of(*surface), Expected(before, Ship(), place.x, place.y, way)));
  EXPECT_TRUE(SameImage(Image::Of(*ship), Ship())) << "the drawn picture changed";
}

// The ship is 6 wide and 4 high. At x = -5 just its column 5 lands, on surface column 0; at x = -6
// its last column falls on -1 and nothing is drawn. At x = 17 its columns 0 to 2 land on 17 to 19.
// Near INT_MAX, adding the ship's size to the position no longer fits an int. In
// FarAboveColumnsInside the columns would fit, so y has to rule the draw out.
const Place kPlaces[] = {
    {"Inside", 3, 2},
    {"RightmostColumnOnly", -5, 4},
    {"PartlyLeft", -2, 3},
    {"PartlyRight", 17, 3},
    {"PartlyAbove", 5, -2},
    {"PartlyBelow", 5, 10},
    {"TopLeftCorner", -3, -1},
    {"BottomRightCorner", 18, 10},
    {"JustLeft", -6, 3},
    {"JustRight", kSurfaceW, 3},
    {"JustAbove", 4, -4},
    {"JustBelow", 4, kSurfaceH},
    {"FarLeft", INT_MIN, 3},
    {"FarRight", INT_MAX, 3},
    {"NearTheTopEndOfTheRange", INT_MAX - 2, INT_MAX - 1},
    {"BottomEndOfTheRange", INT_MIN, INT_MIN},
    {"FarAboveColumnsInside", 2, INT_MIN + 3},
};

std::string WayName(Way way) {
  switch (way) {
    case Way::DrawOpaque: return "DrawOpaque";
    case Way::DrawKeyed: return "DrawKeyed";
    case Way::CopyRectInto: return "CopyRect";
  }
  // Not reached for the three named values; it gives the function a result after the switch.
  return "";
}

INSTANTIATE_TEST_SUITE_P(
    Places, Clipping,
    ::testing::Combine(::testing::ValuesIn(kPlaces),
                       ::testing::Values(Way::DrawOpaque, Way::DrawKeyed, Way::CopyRectInto)),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // the names in kPlaces must have no spaces or repeats.
      return std::get<0>(info.param).name + "_" + WayName(std::get<1>(info.param));
    });

// Picture controls paint through the pixel loops directly, clipped to a
// rectangle of the surface as well as to the surface itself.
class ClipRectangle : public ::testing::TestWithParam<Way> {};

TEST_P(ClipRectangle, TouchesOnlyPixelsInsideIt) {
  const Way way = GetParam();
  const Image before = Gradient(kSurfaceW, kSurfaceH);
  auto surface = MakePicture(before);
  auto ship = MakePicture(Ship());
  ship->SetTransparent(way == Way::DrawKeyed);
  ship->SetTransparentColor(ColorFromPixel(kKey));
  // The ship at (2, 1) covers columns 2 to 7 and rows 1 to 4. The right and bottom edges are
  // exclusive, so columns 4 to 6 of rows 3 and 4 remain: six pixels. Keyed, the 'k' that falls on
  // (6, 4) is skipped too. The bottom, 20, lies below the 12 rows of the surface, so the clip
  // alone isn't enough to stay inside.
  const TRect clip = Rect(4, 3, 7, 20);
  if (way == Way::DrawKeyed)
    blit::DrawKeyed(*surface, 2, 1, *ship, cmSrcCopy, clip);
  else
    blit::DrawOpaque(*surface, 2, 1, *ship, cmSrcCopy, clip);
  // Starts from the unclipped result; the loop then puts back the old pixels outside the
  // rectangle.
  Image expected = Expected(before, Ship(), 2, 1, way);
  for (int y = 0; y < kSurfaceH; ++y)
    for (int x = 0; x < kSurfaceW; ++x)
      if (!clip.Contains(x, y)) expected.At(x, y) = before.At(x, y);
  EXPECT_TRUE(SameImage(Image::Of(*surface), expected));
}

// CopyRectInto is left out because the test body would treat it as an opaque draw.
INSTANTIATE_TEST_SUITE_P(Ways, ClipRectangle, ::testing::Values(Way::DrawOpaque, Way::DrawKeyed),
                         [](const auto& info) { return WayName(info.param); });

}  // namespace
}  // namespace harbor::testing
