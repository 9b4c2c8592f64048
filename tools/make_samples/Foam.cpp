/*
 * Paints broken foam along the bow, the waterline and the stern. Froth decides each pixel from a
 * hash of its position, so the pattern repeats exactly on every run. The bow wave finds the stem
 * by reading pixels, so the hull must be painted before PaintFoam is called.
 */
#include <algorithm>

#include "IntMath.h"
#include "ShipColors.h"
#include "ShipPicture.h"

namespace samples {
namespace {

constexpr std::uint32_t kFoamSeed = 11;

// Broken foam: a pixel is foam with the given chance in 0..256, its shade
// picked by the same noise, and otherwise left to the sea beneath.
void Froth(Raster& picture, int x, int y, int chance) {
  const std::uint32_t h =
      Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), kFoamSeed);
  // The low byte decides whether there is foam and the next one its shade, so the two don't follow
  // each other.
  if (static_cast<int>(h & 0xFF) >= chance) return;
  picture.Set(x, y, Mix(paint::kFoamBright, paint::kFoamShade, static_cast<int>((h >> 8) & 0xFF)));
}

int RightmostShipPixel(const Raster& picture, int y) {
  for (int x = ShipLayout::kShipRight; x >= ShipLayout::kShipLeft; --x) {
    if (picture.At(x, y) != kKeyWhite) return x;
  }
  return ShipLayout::kShipLeft;
}

void PaintBowWave(Raster& picture) {
  for (int y = 42; y <= ShipLayout::kShipBottom; ++y) {
    // Rows below 48 reuse the stem found in row 48.
    const int stem = std::min(RightmostShipPixel(picture, std::min(y, 48)), 150);
    const int spread = (y - 41) * 2;
    for (int x = stem - 3; x <= std::min(stem + spread, ShipLayout::kShipRight); ++x) {
      const int reach = std::max(0, x - stem);
      // The chance falls from 250 at the stem to 50 at the outer edge: in row 46 the spread is 10,
      // and a reach of 5 gives 150.
      Froth(picture, x, y, 250 - reach * 200 / spread);
    }
  }
}

void PaintWaterline(Raster& picture) {
  for (int x = 10; x < 140; ++x) {
    Froth(picture, x, 49, 200);
    Froth(picture, x, 50, 110);
  }
}

void PaintWake(Raster& picture) {
  for (int y = 45; y <= ShipLayout::kShipBottom; ++y) {
    for (int x = ShipLayout::kShipLeft; x <= 14; ++x) Froth(picture, x, y, 60 + x * 12);
  }
}

}  // namespace

void PaintFoam(Raster& picture) {
  PaintBowWave(picture);
  PaintWaterline(picture);
  PaintWake(picture);
}

}  // namespace samples
