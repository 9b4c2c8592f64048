#pragma once

#include "Raster.h"

namespace samples {

// The sea picture: sky above, sea below, the first row of sea at kHorizon
// counted from the top.
struct SeaLayout {
  static constexpr int kWidth = 327;
  static constexpr int kHeight = 245;
  static constexpr int kHorizon = 134;
  // The sun stands high on the right; the sea mirrors it in a path of glints.
  static constexpr int kSunX = 262;
  static constexpr int kSunY = 40;
  static constexpr int kSunRadius = 12;
};

Raster PaintSea();

// The parts PaintSea puts together, each painting its own rows.
void PaintSky(Raster& picture);
void PaintWater(Raster& picture);

}  // namespace samples
