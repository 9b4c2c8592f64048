#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "harbor/core/Exceptions.h"

namespace harbor::bmp {

// A file's bytes as the reader's stages ask for them, in order from its
// start: held in memory by the caller (MemorySource) or read from a file
// only as far as the picture needs (PictureFile).
class ByteSource {
 public:
  // The most Next is asked for at once: the largest colour table, 256
  // entries of 4 bytes. Headers are read in their fields and passed over.
  static constexpr std::size_t kMaxNext = 1024;

  virtual ~ByteSource() = default;

  // The next count bytes, fewer only where the data ends; valid until the
  // next call.
  virtual std::span<const std::uint8_t> Next(std::size_t count) = 0;
  // Passes over count bytes; false when the data ends first.
  virtual bool Skip(std::uint64_t count) = 0;
  // The pixel data: the next count bytes, fewer only where the data ends,
  // valid as long as the source. Asked for once, last.
  virtual std::span<const std::uint8_t> Rest(std::size_t count) = 0;
  // How far the stages have come, from the start of the file.
  virtual std::uint64_t Position() const = 0;
};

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
  std::span<const std::uint8_t> Rest(std::size_t count) override { return Advance(count); }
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
