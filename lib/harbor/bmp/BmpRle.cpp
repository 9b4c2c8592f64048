#include "BmpRle.h"

#include <algorithm>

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

// Reads the stream without ever passing its end: a stream cut short just
// stops.
class Stream {
 public:
  explicit Stream(std::span<const std::uint8_t> data) : data_(data) {}
  bool Has(std::size_t count) const { return data_.size() - position_ >= count; }
  std::uint8_t Next() { return data_[position_++]; }
  std::span<const std::uint8_t> Rest() const { return data_.subspan(position_); }
  void Skip(std::size_t count) { position_ = std::min(data_.size(), position_ + count); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

// The value of pixel i of a run: RLE4 runs alternate the two nibbles.
std::uint8_t RunIndex(RunKind kind, std::uint8_t value, std::size_t i) {
  if (kind == RunKind::Rle8) return value;
  return (i & 1) == 0 ? value >> 4 : value & 0x0F;
}

void EncodedRun(RunKind kind, std::uint8_t count, std::uint8_t value, const ColorTable& colors, Pen& pen) {
  const std::span<Pixel> dst = pen.Claim(count);
  if (kind == RunKind::Rle8 || (value >> 4) == (value & 0x0F)) {
    std::fill(dst.begin(), dst.end(), colors.Lookup[value >> (kind == RunKind::Rle8 ? 0 : 4)]);
    return;
  }
  for (std::size_t i = 0; i < dst.size(); ++i) dst[i] = colors.Lookup[RunIndex(kind, value, i)];
}

// Absolute runs are padded to a 16-bit word; a run cut short by the end of
// the stream keeps the pixels it has.
void AbsoluteRun(RunKind kind, std::uint8_t count, const ColorTable& colors, Stream& stream, Pen& pen) {
  const std::size_t bytes = kind == RunKind::Rle8 ? count : (std::size_t(count) + 1) / 2;
  const auto data = stream.Rest().first(std::min(bytes, stream.Rest().size()));
  const std::int64_t present = kind == RunKind::Rle8 ? std::int64_t(data.size())
                                                     : std::min<std::int64_t>(count, std::int64_t(data.size()) * 2);
  const std::span<Pixel> dst = pen.Claim(present);
  for (std::size_t i = 0; i < dst.size(); ++i) {
    const std::uint8_t byte = data[kind == RunKind::Rle8 ? i : i / 2];
    dst[i] = colors.Lookup[RunIndex(kind, byte, i)];
  }
  stream.Skip((bytes + 1) & ~std::size_t(1));
}

void Decode(RunKind kind, const BmpInfo& info, const ColorTable& colors, std::span<const std::uint8_t> data,
            std::span<Pixel> picture) {
  Stream stream(data);
  Pen pen(info, picture);
  while (pen.InPicture() && stream.Has(2)) {
    const std::uint8_t count = stream.Next();
    const std::uint8_t value = stream.Next();
    if (count != kEscape) {
      EncodedRun(kind, count, value, colors, pen);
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
      AbsoluteRun(kind, value, colors, stream, pen);
    }
  }
}

}  // namespace

std::size_t RunLengthDataBound(const BmpInfo& info) {
  const std::size_t width = std::size_t(info.Width);
  const std::size_t height = std::size_t(info.Height);
  return 4 * width * height + 2 * height + 2;
}

std::vector<Pixel> DecodeRunLength(const BmpInfo& info, const ColorTable& colors,
                                   std::span<const std::uint8_t> data) {
  CheckPictureSize(info.Width, info.Height);
  std::vector<Pixel> picture(std::size_t(info.Width) * std::size_t(info.Height), kWhitePixel);
  Decode(info.Compression == BmpCompression::Rle8 ? RunKind::Rle8 : RunKind::Rle4, info, colors, data, picture);
  return picture;
}

}  // namespace harbor::bmp
