/*
 * Implements bounds-checked pixel access and integer colour blending. At and Set go through Index,
 * which throws outside the picture, while Plot tests first and drops such pixels.
 */
#include "Raster.h"

#include <algorithm>
#include <stdexcept>

namespace samples {

Rgb Mix(Rgb from, Rgb to, int weight) {
  const int w = std::clamp(weight, 0, 256);
  // Weight 256 gives exactly the second colour; 100 towards 200 at weight 64 gives 125.
  auto channel = [w](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * w / 256); };
  return {channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B)};
}

Raster::Raster(int width, int height, Rgb ground)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ground) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("raster size must be positive");
}

void Raster::Plot(int x, int y, Rgb color) {
  if (Contains(x, y)) Set(x, y, color);
}

std::size_t Raster::Index(int x, int y) const {
  if (!Contains(x, y)) throw std::out_of_range("pixel outside the raster");
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
         static_cast<std::size_t>(x);
}

}  // namespace samples
