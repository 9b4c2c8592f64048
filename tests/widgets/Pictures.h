#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"

namespace harbor::testing {

inline void MakeFilled(TBitmap& picture, int width, int height, Pixel fill) {
  picture.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.ScanLine(y)[x] = fill;
}

// The first pixel, row by row, where the picture differs from the
// expectation (one Pixel per pixel, rows top-down).
inline std::optional<TPoint> FirstDifference(const TBitmap& picture,
                                             const std::vector<Pixel>& expected) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.ScanLine(y)[x] != expected[std::size_t(y) * std::size_t(picture.Width()) + x])
        return TPoint{x, y};
  return std::nullopt;
}

inline std::string Describe(const std::optional<TPoint>& point) {
  if (!point) return "none";
  return std::to_string(point->X) + "," + std::to_string(point->Y);
}

}  // namespace harbor::testing
