#include "ShipPicture.h"

#include <stdexcept>

namespace samples {
namespace {

// A slip of the brush would make part of the ship see-through or widen the
// picture's stated extent, so both are refused here rather than shipped.
void CheckShip(const Raster& picture) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const bool in_ship = x >= ShipLayout::kShipLeft && x <= ShipLayout::kShipRight &&
                           y >= ShipLayout::kShipTop && y <= ShipLayout::kShipBottom;
      if (!in_ship && picture.At(x, y) != kKeyWhite) {
        throw std::logic_error("ship paint outside its extent at column " + std::to_string(x) +
                               ", row " + std::to_string(y));
      }
    }
  }
}

}  // namespace

Raster PaintShip() {
  Raster picture(ShipLayout::kWidth, ShipLayout::kHeight, kKeyWhite);
  PaintRigging(picture);
  PaintSuperstructure(picture);
  PaintHull(picture);
  PaintFoam(picture);
  CheckShip(picture);
  return picture;
}

}  // namespace samples
