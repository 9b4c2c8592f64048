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

// The picture's pixels, unset: the rows are decoded into them in the
// file's order, from the bottom row up as most files store them, so each
// pixel is written once, decoded or white, with no fill of the whole
// picture first.
PixelVector UnsetPixels(const BmpInfo& info) {
  CheckPictureSize(info.Width, info.Height);
  const std::size_t count = std::size_t(info.Width) * std::size_t(info.Height);
  PixelVector pixels;
  pixels.reserve(count);
  PrefaultForWriting(pixels.data(), count * sizeof(Pixel));
  pixels.resize(count);
  return pixels;
}

// The picture's row that a row stored at place `stored` in the file is.
std::size_t PictureRow(const BmpInfo& info, std::size_t stored) {
  return info.RowOrder == BmpRowOrder::TopDown ? stored : std::size_t(info.Height) - 1 - stored;
}

}  // namespace

PixelVector DecodeRows(const BmpInfo& info, const ColorTable& colors, ByteSource& source) {
  const std::size_t width = std::size_t(info.Width);
  const std::size_t height = std::size_t(info.Height);
  const std::size_t row_bytes = RowBytes(info);
  const std::size_t stride = Stride(info);
  const std::size_t rows_per_piece = std::max<std::size_t>(1, kPieceBytes / stride);

  const RowDecoder decode = DecoderFor(info);
  const RowFormat format = FormatFor(info, colors, decode);

  PixelVector picture = UnsetPixels(info);
  std::size_t stored = 0;  // rows decoded, in the file's order
  while (stored < height) {
    // The last row is asked for without its padding, so nothing after it is read.
    const std::size_t rows = std::min(rows_per_piece, height - stored);
    const bool last = stored + rows == height;
    const std::size_t asked = (rows - 1) * stride + (last ? row_bytes : stride);
    const std::span<const std::uint8_t> piece = source.Next(asked);
    // A row counts as present without its padding.
    const std::size_t present =
        piece.size() < row_bytes ? 0 : std::min(rows, (piece.size() - row_bytes) / stride + 1);
    for (std::size_t i = 0; i < present; ++i, ++stored)
      decode(piece.data() + i * stride, picture.data() + PictureRow(info, stored) * width,
             info.Width, format);
    if (piece.size() < asked) break;
  }
  for (; stored < height; ++stored) {
    Pixel* row = picture.data() + PictureRow(info, stored) * width;
    std::fill(row, row + width, kWhitePixel);
  }
  return picture;
}

}  // namespace harbor::bmp
