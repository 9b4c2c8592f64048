/*
 * Creates the raster, then has sky and water painted into it.
 */
#include "SeaPicture.h"

namespace samples {

Raster PaintSea() {
  Raster picture(SeaLayout::kWidth, SeaLayout::kHeight, Rgb{0, 0, 0});
  PaintSky(picture);
  PaintWater(picture);
  return picture;
}

}  // namespace samples
