#include "BmpChannels.h"

#include <bit>

namespace harbor::bmp {
namespace {

constexpr int kTabledBits = 16;

}  // namespace

ChannelScale::ChannelScale(std::uint32_t mask) : mask_(mask) {
  if (mask == 0) {
    // An empty channel reads as 0 for every pixel: one entry holds that.
    table_.assign(1, 0);
    return;
  }
  shift_ = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  max_ = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  if (bits > kTabledBits) return;
  table_.resize(std::size_t(max_) + 1);
  for (std::uint32_t value = 0; value <= max_; ++value) table_[value] = Scale(value);
}

std::uint8_t ChannelScale::Scale(std::uint32_t value) const {
  return std::uint8_t((std::uint64_t(value) * 255 + max_ / 2) / max_);
}

}  // namespace harbor::bmp
