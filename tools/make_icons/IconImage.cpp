/*
 * Turns a drawn bitmap into RGBA and scales it down by area averaging. FromPicture translates the
 * bitmap's key colour into alpha. Shrink then lays each target pixel over a square of source
 * cells, and Average sums those cells, weighting each by the area covered and by its opacity.
 */
#include "IconImage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "harbor/core/Exceptions.h"

namespace make_icons {

namespace {

// How much of the unit cell [cell, cell + 1) lies inside [from, to).
double Overlap(int cell, double from, double to) {
  // The difference is negative when the two don't meet, hence the floor at 0. Cell 2 against [1.5,
  // 2.25) gives 2.25 - 2 = 0.25.
  return std::max(0.0, std::min(cell + 1.0, to) - std::max(double(cell), from));
}

std::uint8_t Rounded(double value) {
  return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

// The source cells that [from, to) touches: first and one past the last.
std::pair<int, int> CellsUnder(double from, double to, int cells) {
  // Truncation equals rounding down here, as from is never negative. The minimum keeps a rounding
  // error in to from reaching past the last cell. From 1024 to 48 pixels the scale is 21.33, so
  // target pixel 1 spans 21.33 to 42.67 and gets cells 21 up to, not including, 43.
  return {int(from), std::min(cells, int(std::ceil(to)))};
}

// Colours are weighted by their opacity, so that see-through pixels lend
// an edge none of their (meaningless) colour.
void Average(const IconImage& icon, double scale, int tx, int ty, std::uint8_t* out) {
  double sums[4] = {};
  const auto [top, bottom] = CellsUnder(ty * scale, (ty + 1) * scale, icon.Size);
  const auto [left, right] = CellsUnder(tx * scale, (tx + 1) * scale, icon.Size);
  for (int sy = top; sy < bottom; ++sy) {
    const double wy = Overlap(sy, ty * scale, (ty + 1) * scale);
    for (int sx = left; sx < right; ++sx) {
      const double weight = wy * Overlap(sx, tx * scale, (tx + 1) * scale);
      const std::uint8_t* pixel = &icon.Rgba[(std::size_t(sy) * icon.Size + sx) * 4];
      const double opacity = pixel[3] / 255.0 * weight;
      for (int c = 0; c < 3; ++c) sums[c] += pixel[c] * opacity;
      sums[3] += opacity;
    }
  }
  // Dividing by the summed opacity undoes the weighting. A wholly see-through area sums to 0 and
  // becomes black instead of dividing by zero.
  for (int c = 0; c < 3; ++c) out[c] = sums[3] > 0 ? Rounded(sums[c] / sums[3]) : 0;
  // The area weights add up to scale * scale, so a fully opaque area comes out as 255.
  out[3] = Rounded(255.0 * sums[3] / (scale * scale));
}

}  // namespace

IconImage FromPicture(const harbor::TBitmap& picture) {
  if (picture.Width() != picture.Height() || picture.Empty())
    throw harbor::Exception("The icon is not square: " + std::to_string(picture.Width()) + " x " +
                            std::to_string(picture.Height()));
  const harbor::Pixel key = harbor::PixelFromColor(picture.TransparentColor());
  IconImage icon{picture.Width(),
                 std::vector<std::uint8_t>(std::size_t(picture.Width()) * picture.Height() * 4)};
  auto out = icon.Rgba.begin();
  for (int y = 0; y < picture.Height(); ++y) {
    const harbor::Pixel* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      // Only an exact match with the key is clear. Its colour bytes are still stored, and Average
      // gives them no weight.
      const bool clear = picture.Transparent() && row[x] == key;
      *out++ = std::uint8_t(row[x] >> 16);
      *out++ = std::uint8_t(row[x] >> 8);
      *out++ = std::uint8_t(row[x]);
      *out++ = clear ? 0 : 255;
    }
  }
  return icon;
}

IconImage Shrink(const IconImage& icon, int size) {
  // Keeps the scale at 1 or more and rules out a division by zero.
  if (size < 1 || size > icon.Size)
    throw harbor::Exception("Cannot shrink a " + std::to_string(icon.Size) + "-pixel icon to " +
                            std::to_string(size) + " pixels");
  const double scale = double(icon.Size) / size;
  IconImage small{size, std::vector<std::uint8_t>(std::size_t(size) * size * 4)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      Average(icon, scale, x, y, &small.Rgba[(std::size_t(y) * size + x) * 4]);
  return small;
}

}  // namespace make_icons
