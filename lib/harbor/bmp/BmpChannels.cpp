/*
 * Builds a channel's lookup table once, so that converting a pixel needs no widening arithmetic.
 */
#include "BmpChannels.h"

#include <algorithm>
#include <bit>

namespace harbor::bmp {

ChannelScale::ChannelScale(std::uint32_t mask) : mask_(mask) {
  if (mask == 0) return;  // no bits: every value is 0, which widened_ holds
  const int bits = std::popcount(mask);
  const int kept = std::min(bits, 8);
  shift_ = std::countr_zero(mask) + (bits - kept);
  for (std::uint32_t value = 0; value < (1u << kept); ++value) {
    std::uint32_t widened = 0;
    // Repeats the value to at least 8 bits, then drops the excess: 5-bit 1 becomes 33 in 10 bits,
    // and 33 >> 2 is 8.
    for (int filled = 0; filled < 8; filled += kept) widened = (widened << kept) | value;
    widened_[value] = std::uint8_t(widened >> (kept * ((8 + kept - 1) / kept) - 8));
  }
}

}  // namespace harbor::bmp
