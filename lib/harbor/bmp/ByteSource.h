#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "harbor/core/Exceptions.h"

namespace harbor::bmp {

// A file's bytes as the reader's stages ask for them, in order from its
// start: held in memory by the caller (MemorySource) or read from a file
// only as far as the picture needs (PictureFile). The stages ask for a
// header's fields, a colour table or a piece of the pixel data at a time,
// and decode each piece before asking for the next, so no more of the file
// is held at once than a piece.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // The next count bytes, fewer only where the data ends; valid until the
  // next call.
  virtual std::span<const std::uint8_t> Next(std::size_t count) = 0;
  // Passes over count bytes; false when the data ends first.
  virtual bool Skip(std::uint64_t count) = 0;
  // How far the stages have come, from the start of the file.
  virtual std::uint64_t Position() const = 0;
};

// What the decoders ask for at a time: a piece small enough to stay in the
// processor's cache between being read and being decoded, and large enough
// that reading a file takes few system calls. A row longer than this is
// asked for whole.
constexpr std::size_t kPieceBytes = std::size_t(64) << 10;

// Next for a part the file must hold whole: EReadError when it ends first.
inline std::span<const std::uint8_t> Take(ByteSource& source, std::size_t count) {
  const auto bytes = source.Next(count);
  if (bytes.size() < count) throw EReadError();
  return bytes;
}

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::span<const std::uint8_t> Next(std::size_t count) override { return Advance(count); }
  bool Skip(std::uint64_t count) override {
    const bool whole = count <= bytes_.size() - position_;
    Advance(std::size_t(std::min<std::uint64_t>(count, bytes_.size() - position_)));
    return whole;
  }
  std::uint64_t Position() const override { return position_; }

 private:
  std::span<const std::uint8_t> Advance(std::size_t count) {
    const auto taken = bytes_.subspan(position_, std::min(count, bytes_.size() - position_));
    position_ += taken.size();
    return taken;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace harbor::bmp
