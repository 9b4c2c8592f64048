/*
 * Gives tests a bitmap of a set size with each pixel at a known value before painting.
 */
#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"

namespace harbor::testing {

inline void MakeFilled(TBitmap& picture, int width, int height, Pixel fill) {
  picture.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.ScanLine(y)[x] = fill;
}

}  // namespace harbor::testing
