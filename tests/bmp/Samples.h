#pragma once

#include <cstdint>
#include <vector>

#include "harbor/graphics/Color.h"

namespace harbor::testing {

// Well-mixed values from an index, so that neighbouring pixels differ in
// every bit and a pixel read from the wrong place shows.
inline std::uint32_t Hash(std::uint32_t i) {
  std::uint32_t h = i * 0x9E3779B9u + 0x7F4A7C15u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}

inline std::vector<std::uint32_t> HashValues(std::size_t count, std::uint32_t seed, std::uint32_t mask) {
  std::vector<std::uint32_t> values(count);
  for (std::size_t i = 0; i < count; ++i) values[i] = Hash(std::uint32_t(i) + seed * 7919u) & mask;
  return values;
}

// A colour table of distinct colours, none white or black, so that neither
// a pixel left white nor an index read as black can pass for an entry.
inline std::vector<Pixel> DistinctColors(std::size_t count) {
  std::vector<Pixel> colors(count);
  for (std::size_t i = 0; i < count; ++i)
    colors[i] = PixelFromRGB(std::uint8_t(1 + i), std::uint8_t(Hash(std::uint32_t(i)) % 200 + 20),
                             std::uint8_t(250 - i % 250));
  return colors;
}

// The 8-bit value of one bit-field channel: its bits, from the top, written
// over and over into the 8 bits of the result, one bit at a time.
inline std::uint8_t ExpectedChannel(std::uint32_t raw, std::uint32_t mask) {
  std::vector<int> bits;  // the channel's bits, most significant first
  for (int bit = 31; bit >= 0; --bit)
    if ((mask >> bit) & 1) bits.push_back(int((raw >> bit) & 1));
  if (bits.empty()) return 0;
  unsigned result = 0;
  for (std::size_t i = 0; i < 8; ++i) result = (result << 1) | unsigned(bits[i % bits.size()]);
  return std::uint8_t(result);
}

// The 24 bytes of the OS/2 2.x header past the 40 it shares with Windows'
// headers, given values other than 0 where the field has any, since none of
// them may change the picture.
inline std::vector<std::uint8_t> Os2Fields() {
  return {
      0, 0,                    // units of the resolution: pels per metre, the only one
      0, 0,                    // reserved
      0, 0,                    // recording: bottom-up, the only one
      1, 0,                    // rendering: halftoned by error diffusion
      10, 0, 0, 0,             // the halftoning's first parameter
      20, 0, 0, 0,             // and its second
      0, 0, 0, 0,              // colour encoding: RGB, the only one
      0xEF, 0xBE, 0xAD, 0xDE,  // the writer's own value
  };
}

}  // namespace harbor::testing
