/*
 * Puts a glyph's bitmap onto a picture by one of two paths, chosen by its pixel mode: coverage is
 * blended in the text's colour, while a colour glyph is averaged down or up to size and laid over.
 * Both cut the glyph's box to area first, and nothing here checks area against the picture, so the
 * caller must keep it inside.
 */
#include "harbor/text/GlyphPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace harbor {

namespace {

// Straight alpha over an opaque destination, rounded to nearest.
Pixel Blend(Pixel dst, Pixel color, std::uint32_t alpha) {
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t d = (dst >> shift) & 0xFF;
    const std::uint32_t c = (color >> shift) & 0xFF;
    // Adding 127 rounds the division to nearest: 200 under 100 at alpha 64 is (38200 + 6400 + 127)
    // / 255 = 175. The top byte stays zero.
    out |= ((d * (255 - alpha) + c * alpha + 127) / 255) << shift;
  }
  return out;
}

// A premultiplied colour over an opaque destination.
Pixel Over(Pixel dst, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
           std::uint32_t alpha) {
  const auto channel = [&](int shift, std::uint32_t source) {
    const std::uint32_t d = (dst >> shift) & 0xFF;
    // The source already carries its alpha, so only the destination is weighted. Without the limit
    // a sum above 255 would carry into the next channel.
    return std::min<std::uint32_t>(255, source + (d * (255 - alpha) + 127) / 255) << shift;
  };
  return channel(16, red) | channel(8, green) | channel(0, blue);
}

std::uint32_t Coverage(const FT_Bitmap& bitmap, int x, int y) {
  const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
  // One-bit rows hold their leftmost pixel in the highest bit: x = 10 is bit 5 of byte 1.
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
  return row[x];
}

void PaintCoverage(TBitmap& target, const FT_Bitmap& bitmap, int left, int top, Pixel color,
                   const TRect& area) {
  const TRect ink = Bounds(left, top, int(bitmap.width), int(bitmap.rows)).Intersect(area);
  for (int y = ink.Top; y < ink.Bottom; ++y) {
    Pixel* out = target.ScanLine(y);
    for (int x = ink.Left; x < ink.Right; ++x)
      if (const std::uint32_t alpha = Coverage(bitmap, x - left, y - top))
        out[x] = Blend(out[x], color, alpha);
  }
}

// Each target pixel takes the mean of the source pixels under it, so that a
// picture shrunk to a few pixels a side keeps its colours.
void PaintColour(TBitmap& target, const FT_Bitmap& bitmap, int left, int top, double scale,
                 const TRect& area) {
  // At least one pixel a side, so a tiny scale can't make the glyph vanish.
  const int width = std::max(1, int(std::lround(bitmap.width * scale)));
  const int height = std::max(1, int(std::lround(bitmap.rows * scale)));
  const TRect ink = Bounds(left, top, width, height).Intersect(area);
  for (int y = ink.Top; y < ink.Bottom; ++y) {
    const int sy0 = int(std::floor((y - top) / scale));
    // Ten source rows at scale 0.25 make 3 target rows; the last starts at source row 8 and would
    // end at 12, cut to 10. The lower limit keeps one source row when enlarging.
    const int sy1 = std::clamp(int(std::ceil((y - top + 1) / scale)), sy0 + 1, int(bitmap.rows));
    Pixel* out = target.ScanLine(y);
    for (int x = ink.Left; x < ink.Right; ++x) {
      const int sx0 = int(std::floor((x - left) / scale));
      const int sx1 = std::clamp(int(std::ceil((x - left + 1) / scale)), sx0 + 1, int(bitmap.width));
      std::uint32_t sum[4] = {};
      int count = 0;
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx, ++count) {
          const unsigned char* bgra = bitmap.buffer + std::ptrdiff_t(sy) * bitmap.pitch + sx * 4;
          for (int c = 0; c < 4; ++c) sum[c] += bgra[c];
        }
      if (count == 0 || sum[3] == 0) continue;
      // Half the count is added to round to nearest. The bytes lie as blue, green, red, alpha,
      // hence the reversed order of the first three below.
      const auto mean = [&](int c) { return (sum[c] + std::uint32_t(count) / 2) / std::uint32_t(count); };
      out[x] = Over(out[x], mean(2), mean(1), mean(0), mean(3));
    }
  }
}

}  // namespace

void PaintGlyph(TBitmap& target, const FT_Bitmap& bitmap, int left, int top, double scale,
                Pixel color, const TRect& area) {
  // A glyph without ink, such as a space, may have no buffer.
  if (!bitmap.buffer) return;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA)
    PaintColour(target, bitmap, left, top, scale, area);
  else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
    PaintCoverage(target, bitmap, left, top, color, area);
}

}  // namespace harbor
