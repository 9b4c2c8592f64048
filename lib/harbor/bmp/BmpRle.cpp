#include "BmpRle.h"

#include <algorithm>
#include <array>

#include "BmpPixels.h"

namespace harbor::bmp {
namespace {

constexpr std::uint8_t kEscape = 0;
constexpr std::uint8_t kEndOfLine = 0;
constexpr std::uint8_t kEndOfPicture = 1;
constexpr std::uint8_t kDelta = 2;

enum class RunKind { Rle8, Rle4 };

// The pen of a run-length stream: a place in the picture counted from the
// bottom row, as the stream counts, that drops what falls outside.
class Pen {
 public:
  Pen(const BmpInfo& info, std::span<Pixel> picture)
      : width_(info.Width), height_(info.Height), picture_(picture) {}

  bool InPicture() const { return y_ < height_; }

  // Moves count pixels on; returns those of them inside the picture.
  std::span<Pixel> Claim(std::int64_t count) {
    const std::int64_t start = x_;
    x_ = std::min<std::int64_t>(x_ + count, width_);
    if (x_ <= start || !InPicture()) return {};
    const std::size_t row = std::size_t(height_ - 1 - y_) * std::size_t(width_);
    return picture_.subspan(row + std::size_t(start), std::size_t(x_ - start));
  }

  void EndLine() {
    x_ = 0;
    ++y_;
  }
  void Move(std::uint8_t dx, std::uint8_t dy) {
    x_ = std::min<std::int64_t>(x_ + dx, width_);
    y_ += dy;
  }

 private:
  std::int64_t width_;
  std::int64_t height_;
  std::int64_t x_ = 0;
  std::int64_t y_ = 0;
  std::span<Pixel> picture_;
};

// Reads the stream from its source a piece at a time, never past the
// bound: a stream cut short just stops. What a command needs is taken from
// the piece in place; only a command that spans two pieces is copied.
class Stream {
 public:
  Stream(ByteSource& source, std::size_t bound) : source_(source), left_(bound) {}

  // The next two bytes (a command, or a delta's moves); false where the
  // stream ends before them.
  bool NextPair(std::uint8_t& first, std::uint8_t& second) {
    if (end_ - at_ < 2) return NextPairAcross(first, second);
    first = at_[0];
    second = at_[1];
    at_ += 2;
    return true;
  }

  // The next count bytes (at most kMaxTake), fewer where the stream ends;
  // valid until the next call.
  static constexpr std::size_t kMaxTake = 256;
  std::span<const std::uint8_t> Take(std::size_t count) {
    if (std::size_t(end_ - at_) >= count) {
      const std::span<const std::uint8_t> taken(at_, count);
      at_ += count;
      return taken;
    }
    return {spill_.data(), Copy(spill_.data(), count)};
  }

 private:
  bool NextPairAcross(std::uint8_t& first, std::uint8_t& second) {
    if (Copy(spill_.data(), 2) < 2) return false;
    first = spill_[0];
    second = spill_[1];
    return true;
  }

  std::size_t Copy(std::uint8_t* into, std::size_t count) {
    std::size_t got = 0;
    while (got < count && (at_ < end_ || NextPiece())) {
      const std::size_t taken = std::min(count - got, std::size_t(end_ - at_));
      std::copy_n(at_, taken, into + got);
      at_ += taken;
      got += taken;
    }
    return got;
  }

  bool NextPiece() {
    const std::span<const std::uint8_t> piece = source_.Next(std::min(kPieceBytes, left_));
    left_ -= piece.size();
    at_ = piece.data();
    end_ = at_ + piece.size();
    return !piece.empty();
  }

  ByteSource& source_;
  std::size_t left_;
  const std::uint8_t* at_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::array<std::uint8_t, kMaxTake> spill_;
};

// The value of pixel i of a run: RLE4 runs alternate the two nibbles.
template <RunKind kind>
std::uint8_t RunIndex(std::uint8_t value, std::size_t i) {
  if (kind == RunKind::Rle8) return value;
  return (i & 1) == 0 ? value >> 4 : value & 0x0F;
}

template <RunKind kind>
void EncodedRun(std::uint8_t count, std::uint8_t value, const ColorTable& colors, Pen& pen) {
  const std::span<Pixel> dst = pen.Claim(count);
  if (kind == RunKind::Rle8 || (value >> 4) == (value & 0x0F)) {
    std::fill(dst.begin(), dst.end(), colors.Lookup[value >> (kind == RunKind::Rle8 ? 0 : 4)]);
    return;
  }
  for (std::size_t i = 0; i < dst.size(); ++i) dst[i] = colors.Lookup[RunIndex<kind>(value, i)];
}

// Absolute runs are padded to a 16-bit word; a run cut short by the end of
// the stream keeps the pixels it has.
template <RunKind kind>
void AbsoluteRun(std::uint8_t count, const ColorTable& colors, Stream& stream, Pen& pen) {
  const std::size_t bytes = kind == RunKind::Rle8 ? count : (std::size_t(count) + 1) / 2;
  const std::span<const std::uint8_t> taken = stream.Take(bytes + (bytes & 1));
  const std::size_t data = std::min(taken.size(), bytes);
  const std::int64_t present = kind == RunKind::Rle8
                                   ? std::int64_t(data)
                                   : std::min<std::int64_t>(count, std::int64_t(data) * 2);
  const std::span<Pixel> dst = pen.Claim(present);
  for (std::size_t i = 0; i < dst.size(); ++i) {
    const std::uint8_t byte = taken[kind == RunKind::Rle8 ? i : i / 2];
    dst[i] = colors.Lookup[RunIndex<kind>(byte, i)];
  }
}

// The kind is a parameter of the code, so the loops for each carry no
// test of it.
template <RunKind kind>
void Decode(const BmpInfo& info, const ColorTable& colors, Stream& stream,
            std::span<Pixel> picture) {
  Pen pen(info, picture);
  std::uint8_t count = 0;
  std::uint8_t value = 0;
  while (pen.InPicture() && stream.NextPair(count, value)) {
    if (count != kEscape) {
      EncodedRun<kind>(count, value, colors, pen);
    } else if (value == kEndOfLine) {
      pen.EndLine();
    } else if (value == kEndOfPicture) {
      return;
    } else if (value == kDelta) {
      std::uint8_t dx = 0;
      std::uint8_t dy = 0;
      if (!stream.NextPair(dx, dy)) return;
      pen.Move(dx, dy);
    } else {
      AbsoluteRun<kind>(value, colors, stream, pen);
    }
  }
}

}  // namespace

std::size_t RunLengthDataBound(const BmpInfo& info) {
  const std::size_t width = std::size_t(info.Width);
  const std::size_t height = std::size_t(info.Height);
  return 4 * width * height + 2 * height + 2;
}

PixelVector DecodeRunLength(const BmpInfo& info, const ColorTable& colors, ByteSource& source) {
  PixelVector picture = UnsetPixels(info);
  std::fill(picture.begin(), picture.end(), kWhitePixel);
  Stream stream(source, RunLengthDataBound(info));
  if (info.Compression == BmpCompression::Rle8)
    Decode<RunKind::Rle8>(info, colors, stream, picture);
  else
    Decode<RunKind::Rle4>(info, colors, stream, picture);
  return picture;
}

}  // namespace harbor::bmp
