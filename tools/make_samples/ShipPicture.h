#pragma once

#include "Raster.h"

namespace samples {

// The ship picture: a ship seen from the side, bow to the right, on a pure
// white ground that the programs key out. The ship itself uses no pure
// white, so none of it turns see-through; all of it lies within kShipLeft to
// kShipRight and kShipTop to kShipBottom (inclusive).
struct ShipLayout {
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 78;
  static constexpr int kShipLeft = 1;
  static constexpr int kShipRight = 158;
  static constexpr int kShipTop = 13;
  static constexpr int kShipBottom = 50;
};

inline constexpr Rgb kKeyWhite{255, 255, 255};

Raster PaintShip();

// The parts PaintShip puts together, back to front.
void PaintRigging(Raster& picture);
void PaintSuperstructure(Raster& picture);
void PaintHull(Raster& picture);
void PaintFoam(Raster& picture);

}  // namespace samples
