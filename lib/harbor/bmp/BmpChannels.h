#pragma once

#include <array>
#include <cstdint>

#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"

namespace harbor::bmp {

// One colour channel of a bit-field pixel, scaled to 8 bits. Narrower
// channels repeat their bits down to the lowest one (5-bit 31 becomes 255,
// 1 becomes 8, 0 stays 0), the usual widening that ImageMagick applies too;
// wider ones keep their top 8 bits.
class ChannelScale {
 public:
  explicit ChannelScale(std::uint32_t mask);

  // The channel's top 8 bits (all of them when narrower) index the table.
  std::uint8_t operator()(std::uint32_t raw) const { return widened_[(raw & mask_) >> shift_]; }

 private:
  std::uint32_t mask_ = 0;
  int shift_ = 0;
  std::array<std::uint8_t, 256> widened_{};
};

// A bit-field pixel (the file's bytes as a little-endian number) to a Pixel.
class MaskedPixel {
 public:
  explicit MaskedPixel(const BmpMasks& masks)
      : red_(masks.Red), green_(masks.Green), blue_(masks.Blue) {}

  Pixel operator()(std::uint32_t raw) const { return PixelFromRGB(red_(raw), green_(raw), blue_(raw)); }

 private:
  ChannelScale red_;
  ChannelScale green_;
  ChannelScale blue_;
};

}  // namespace harbor::bmp
