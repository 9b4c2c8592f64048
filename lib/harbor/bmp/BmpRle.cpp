#include "BmpRle.h"

#include <algorithm>
#include <memory>

#include "harbor/graphics/PictureSize.h"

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

// The longest command: an escape and an absolute run of 255 pixels of
// RLE8 with its padding.
constexpr std::size_t kLongestCommand = 2 + 256;

// The stream read from its source into a buffer of its own, a piece at a
// time and never past the bound. Each look holds at least the longest
// command, or all the stream has left, so that a command never spans two
// looks and the loop that decodes one keeps its place in registers.
class Window {
 public:
  Window(ByteSource& source, std::size_t bound)
      : source_(source),
        left_(bound),
        buffer_(std::make_unique_for_overwrite<std::uint8_t[]>(kCapacity)) {}

  // The bytes not yet decoded.
  std::span<const std::uint8_t> Look() {
    if (end_ - begin_ < kLongestCommand && !HoldsTheRest()) Refill();
    return {buffer_.get() + begin_, end_ - begin_};
  }
  // Whether the last look holds all the stream has left.
  bool HoldsTheRest() const { return left_ == 0; }
  // Marks count bytes of the last look decoded.
  void Consume(std::size_t count) { begin_ += count; }

 private:
  static constexpr std::size_t kCapacity = kPieceBytes + kLongestCommand;

  void Refill() {
    std::copy(buffer_.get() + begin_, buffer_.get() + end_, buffer_.get());
    end_ -= begin_;
    begin_ = 0;
    const std::size_t asked = std::min(kCapacity - end_, left_);
    const std::span<const std::uint8_t> piece = source_.Next(asked);
    std::copy_n(piece.data(), piece.size(), buffer_.get() + end_);
    end_ += piece.size();
    left_ = piece.size() < asked ? 0 : left_ - piece.size();
  }

  ByteSource& source_;
  std::size_t left_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// One look at the stream, read without ever passing its end.
class Stream {
 public:
  explicit Stream(std::span<const std::uint8_t> data) : data_(data) {}
  bool Has(std::size_t count) const { return data_.size() - position_ >= count; }
  std::uint8_t Next() { return data_[position_++]; }
  std::span<const std::uint8_t> Rest() const { return data_.subspan(position_); }
  void Skip(std::size_t count) { position_ = std::min(data_.size(), position_ + count); }
  std::size_t Position() const { return position_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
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
  const auto data = stream.Rest().first(std::min(bytes, stream.Rest().size()));
  const std::int64_t present = kind == RunKind::Rle8
                                   ? std::int64_t(data.size())
                                   : std::min<std::int64_t>(count, std::int64_t(data.size()) * 2);
  const std::span<Pixel> dst = pen.Claim(present);
  for (std::size_t i = 0; i < dst.size(); ++i) {
    const std::uint8_t byte = data[kind == RunKind::Rle8 ? i : i / 2];
    dst[i] = colors.Lookup[RunIndex<kind>(byte, i)];
  }
  stream.Skip((bytes + 1) & ~std::size_t(1));
}

// The kind is a parameter of the code, so the loops for each carry no
// test of it.
template <RunKind kind>
void Decode(const BmpInfo& info, const ColorTable& colors, Window& window,
            std::span<Pixel> picture) {
  Pen pen(info, picture);
  for (;;) {
    Stream stream(window.Look());
    const bool rest = window.HoldsTheRest();
    // Short of the longest command, the rest of the look waits for the
    // next, unless there is no more.
    const std::size_t needed = rest ? 2 : kLongestCommand;
    while (pen.InPicture() && stream.Has(needed)) {
      const std::uint8_t count = stream.Next();
      const std::uint8_t value = stream.Next();
      if (count != kEscape) {
        EncodedRun<kind>(count, value, colors, pen);
      } else if (value == kEndOfLine) {
        pen.EndLine();
      } else if (value == kEndOfPicture) {
        return;
      } else if (value == kDelta) {
        if (!stream.Has(2)) return;
        const std::uint8_t dx = stream.Next();
        const std::uint8_t dy = stream.Next();
        pen.Move(dx, dy);
      } else {
        AbsoluteRun<kind>(value, colors, stream, pen);
      }
    }
    if (rest || !pen.InPicture()) return;
    window.Consume(stream.Position());
  }
}

}  // namespace

std::size_t RunLengthDataBound(const BmpInfo& info) {
  const std::size_t width = std::size_t(info.Width);
  const std::size_t height = std::size_t(info.Height);
  return 4 * width * height + 2 * height + 2;
}

PixelVector DecodeRunLength(const BmpInfo& info, const ColorTable& colors, ByteSource& source) {
  CheckPictureSize(info.Width, info.Height);
  PixelVector picture(std::size_t(info.Width) * std::size_t(info.Height), kWhitePixel);
  Window window(source, RunLengthDataBound(info));
  if (info.Compression == BmpCompression::Rle8)
    Decode<RunKind::Rle8>(info, colors, window, picture);
  else
    Decode<RunKind::Rle4>(info, colors, window, picture);
  return picture;
}

}  // namespace harbor::bmp
