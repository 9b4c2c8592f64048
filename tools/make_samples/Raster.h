#pragma once

#include <cstdint>
#include <vector>

namespace samples {

struct Rgb {
  std::uint8_t R;
  std::uint8_t G;
  std::uint8_t B;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Moves `from` towards `to` by weight/256, in integers so that every machine
// produces the same bytes.
Rgb Mix(Rgb from, Rgb to, int weight);

// A picture being painted: rows top-down, one Rgb per pixel.
class Raster {
 public:
  Raster(int width, int height, Rgb ground);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Rgb At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Rgb color) { pixels_[Index(x, y)] = color; }
  // Painting outside the picture is ignored, so shapes may overhang.
  void Plot(int x, int y, Rgb color);

 private:
  std::size_t Index(int x, int y) const;

  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace samples
