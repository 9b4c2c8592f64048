#include "BmpChannels.h"

#include <bit>

namespace harbor::bmp {

ChannelScale::ChannelScale(std::uint32_t mask) : mask_(mask) {
  if (mask == 0) return;  // no bits: every value is 0, which widened_ holds
  shift_ = std::countr_zero(mask);
  bits_ = std::popcount(mask);
  if (bits_ >= 8) return;
  for (std::uint32_t value = 0; value < (1u << bits_); ++value) {
    std::uint32_t widened = 0;
    for (int filled = 0; filled < 8; filled += bits_) widened = (widened << bits_) | value;
    widened_[value] = std::uint8_t(widened >> (bits_ * ((8 + bits_ - 1) / bits_) - 8));
  }
}

}  // namespace harbor::bmp
