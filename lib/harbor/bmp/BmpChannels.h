#pragma once

#include <cstdint>
#include <vector>

#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"

namespace harbor::bmp {

// One colour channel of a bit-field pixel, scaled to 8 bits by rounding to
// nearest: all ones become 255, zero stays 0.
class ChannelScale {
 public:
  explicit ChannelScale(std::uint32_t mask);

  std::uint8_t operator()(std::uint32_t raw) const {
    const std::uint32_t value = (raw & mask_) >> shift_;
    if (!table_.empty()) return table_[value];
    return Scale(value);
  }

 private:
  std::uint8_t Scale(std::uint32_t value) const;

  std::uint32_t mask_ = 0;
  int shift_ = 0;
  std::uint32_t max_ = 0;
  // Every value of a channel of up to 16 bits, scaled once per picture.
  std::vector<std::uint8_t> table_;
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
