#include "BmpRows.h"

#include <algorithm>
#include <optional>

#include "BmpChannels.h"
#include "BmpWideRows.h"
#include "harbor/core/Prefault.h"
#include "harbor/graphics/PictureSize.h"

namespace harbor::bmp {
namespace {

// What a row decoder needs besides the row: made once per picture.
struct RowFormat {
  const ColorTable& Colors;
  std::optional<MaskedPixel> Masked;  // made only for the rows that use it
  WideRowDecoder Wide = nullptr;
};

using RowDecoder = void (*)(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format);

// Pixels below 8 bits are packed from the most significant end.
template <int Bits>
void DecodeIndexed(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format) {
  constexpr int kPerByte = 8 / Bits;
  constexpr unsigned kMask = (1u << Bits) - 1;
  const auto& lookup = format.Colors.Lookup;
  int x = 0;
  for (; x + kPerByte <= width; x += kPerByte) {
    const unsigned byte = *src++;
    for (int i = 0; i < kPerByte; ++i) dst[x + i] = lookup[(byte >> (8 - Bits * (i + 1))) & kMask];
  }
  if (x < width) {
    const unsigned byte = *src;
    for (int i = 0; x < width; ++i, ++x) dst[x] = lookup[(byte >> (8 - Bits * (i + 1))) & kMask];
  }
}

void DecodeRow8(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format) {
  const auto& lookup = format.Colors.Lookup;
  for (int x = 0; x < width; ++x) dst[x] = lookup[src[x]];
}

void DecodeRow16(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format) {
  const MaskedPixel& masked = *format.Masked;
  for (int x = 0; x < width; ++x, src += 2) dst[x] = masked(std::uint32_t(src[0] | (src[1] << 8)));
}

void DecodeRow32Masked(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format) {
  const MaskedPixel& masked = *format.Masked;
  for (int x = 0; x < width; ++x, src += 4)
    dst[x] = masked(std::uint32_t(src[0]) | (std::uint32_t(src[1]) << 8) | (std::uint32_t(src[2]) << 16) |
                           (std::uint32_t(src[3]) << 24));
}

void DecodeWide(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format) {
  format.Wide(src, dst, width);
}

bool HasDefault32Masks(const BmpMasks& m) {
  return m.Red == 0x00FF0000 && m.Green == 0x0000FF00 && m.Blue == 0x000000FF;
}

RowDecoder DecoderFor(const BmpInfo& info) {
  switch (info.BitsPerPixel) {
    case 1:
      return DecodeIndexed<1>;
    case 4:
      return DecodeIndexed<4>;
    case 8:
      return DecodeRow8;
    case 16:
      return DecodeRow16;
    case 24:
      return DecodeWide;
    default:
      return HasDefault32Masks(info.Masks) ? DecodeWide : DecodeRow32Masked;
  }
}

RowFormat FormatFor(const BmpInfo& info, const ColorTable& colors, RowDecoder decode) {
  RowFormat format{colors, std::nullopt, nullptr};
  if (decode == DecodeWide)
    format.Wide = info.BitsPerPixel == 24 ? Row24Decoder() : Row32Decoder();
  else if (info.BitsPerPixel > 8)
    format.Masked.emplace(info.Masks);
  return format;
}

std::size_t RowBytes(const BmpInfo& info) {
  return (std::size_t(info.Width) * std::size_t(info.BitsPerPixel) + 7) / 8;
}

std::size_t Stride(const BmpInfo& info) {
  return (std::size_t(info.Width) * std::size_t(info.BitsPerPixel) + 31) / 32 * 4;
}

}  // namespace

std::size_t RowDataSize(const BmpInfo& info) {
  return Stride(info) * (std::size_t(info.Height) - 1) + RowBytes(info);
}

std::vector<Pixel> DecodeRows(const BmpInfo& info, const ColorTable& colors, std::span<const std::uint8_t> data) {
  const std::size_t width = std::size_t(info.Width);
  const std::size_t height = std::size_t(info.Height);
  const std::size_t row_bytes = RowBytes(info);
  const std::size_t stride = Stride(info);
  // The last row counts as present without its padding.
  const std::size_t rows_present =
      data.size() < row_bytes ? 0 : std::min(height, (data.size() - row_bytes) / stride + 1);

  const RowDecoder decode = DecoderFor(info);
  const RowFormat format = FormatFor(info, colors, decode);

  // Rows are appended one at a time and decoded in place: making a row and
  // decoding into it both hit the cache, so the picture's memory is streamed
  // through once, with no white fill of the whole picture first.
  CheckPictureSize(info.Width, info.Height);
  std::vector<Pixel> picture;
  picture.reserve(width * height);
  PrefaultForWriting(picture.data(), width * height * sizeof(Pixel));
  for (std::size_t y = 0; y < height; ++y) {
    const std::size_t stored = info.RowOrder == BmpRowOrder::TopDown ? y : height - 1 - y;
    if (stored >= rows_present) {
      picture.resize(picture.size() + width, kWhitePixel);
      continue;
    }
    picture.resize(picture.size() + width);
    decode(data.data() + stored * stride, picture.data() + y * width, info.Width, format);
  }
  return picture;
}

}  // namespace harbor::bmp
