#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "harbor/core/Exceptions.h"

namespace harbor::bmp {

// Little-endian fields read in order from a part of a file held in memory.
// Asking for more than is left raises EReadError, so no stage can read past
// the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }

  std::span<const std::uint8_t> Take(std::size_t count) {
    if (count > Remaining()) throw EReadError();
    const auto taken = bytes_.subspan(position_, count);
    position_ += count;
    return taken;
  }

  void Skip(std::size_t count) { Take(count); }

  std::uint16_t U16() {
    const auto b = Take(2);
    return std::uint16_t(b[0] | (b[1] << 8));
  }

  std::uint32_t U32() {
    const auto b = Take(4);
    return std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
           (std::uint32_t(b[3]) << 24);
  }

  std::int32_t I32() { return std::int32_t(U32()); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace harbor::bmp
