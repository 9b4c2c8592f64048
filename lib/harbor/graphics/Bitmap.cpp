/*
 * Keeps a picture's pixels, size and key colour in step with what is derived from them: the mask
 * of opaque runs and the record of known white areas. Changes to size, pixels or key end in
 * Changed(), which drops both; the mask is rebuilt when next asked for.
 */
#include "harbor/graphics/Bitmap.h"

#include <algorithm>
#include <new>

#include "harbor/core/Exceptions.h"
#include "harbor/core/Prefault.h"
#include "harbor/graphics/PictureSize.h"

namespace harbor {

void TBitmap::SetSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  CheckPictureSize(width, height);
  // The new pixels are built aside, so running out of memory leaves the picture as it was.
  PixelVector resized;
  try {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    resized.reserve(count);
    PrefaultForWriting(resized.data(), count * sizeof(Pixel));
    resized.assign(count, kWhitePixel);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
  const int keep_w = std::min(width, width_);
  const int keep_h = std::min(height, height_);
  for (int y = 0; y < keep_h; ++y)
    std::copy_n(ScanLine(y), keep_w, resized.data() + std::size_t(y) * std::size_t(width));
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
  // Changed() forgets all known white, so it must come before the Whitened calls, which also clip
  // to the new size. Going from 4 × 3 to 6 × 2 marks columns 4 and 5; the second rectangle is then
  // empty.
  Changed();
  // What was not kept is new, and white.
  Whitened({keep_w, 0, width, height});
  Whitened({0, keep_h, width, height});
}

void TBitmap::Assign(int width, int height, PixelVector pixels, PaletteRef palette) {
  CheckPictureSize(width, height);
  pixels.resize(std::size_t(width) * std::size_t(height), kWhitePixel);
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  palette_ = std::move(palette);
  Changed();
}

void TBitmap::Assign(int width, int height, std::span<const Pixel> pixels, PaletteRef palette) {
  // The copy is complete before the old pixels go, so the span may point into this very picture.
  Assign(width, height, PixelVector(pixels.begin(), pixels.end()), std::move(palette));
}

TColor TBitmap::TransparentColor() const {
  if (key_is_set_) return transparent_color_;
  if (Empty()) return clInvalid;
  return ColorFromPixel(ScanLine(height_ - 1)[0]);
}

void TBitmap::SetTransparentColor(TColor color) {
  // Testing key_is_set_ as well lets clInvalid, the initial value, be set as a real key that
  // replaces the bottom-left pixel.
  if (key_is_set_ && color == transparent_color_) return;
  key_is_set_ = true;
  transparent_color_ = color;
  Changed();
}

std::optional<Pixel> TBitmap::KeyPixel() const {
  const TColor stated = TransparentColor();
  const TColor key = IsSystemColor(stated) ? ColorToRGB(stated) : stated;
  // Any other key with bits above the colour (clInvalid) can equal no pixel.
  if ((key & 0xFF000000) != 0) return std::nullopt;
  return PixelFromColor(key);
}

// For a row K A A K B with key K, the runs are {1, 2} and {4, 1}. A row wholly of the key adds
// none, so its RowStart equals the next one's.
const TransparencyMask& TBitmap::Mask() const {
  if (mask_valid_) return mask_;
  mask_.Runs.clear();
  mask_.RowStart.assign(std::size_t(height_) + 1, 0);
  const std::optional<Pixel> key = KeyPixel();
  const bool can_match = key.has_value();
  const Pixel key_pixel = key.value_or(0);
  for (int y = 0; y < height_; ++y) {
    mask_.RowStart[std::size_t(y)] = std::uint32_t(mask_.Runs.size());
    const Pixel* row = ScanLine(y);
    int x = 0;
    while (x < width_) {
      while (x < width_ && can_match && row[x] == key_pixel) ++x;
      const int start = x;
      while (x < width_ && !(can_match && row[x] == key_pixel)) ++x;
      if (x > start) mask_.Runs.push_back({start, x - start});
    }
  }
  // The extra last offset lets a reader take row y's end from RowStart[y + 1], even for the bottom
  // row.
  mask_.RowStart[std::size_t(height_)] = std::uint32_t(mask_.Runs.size());
  mask_valid_ = true;
  return mask_;
}

}  // namespace harbor
