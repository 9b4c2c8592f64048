#include "BmpRows.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "BmpChannels.h"

namespace harbor::bmp {
namespace {

// What a row decoder needs besides the row: built once per picture.
struct RowFormat {
  const ColorTable& Colors;
  MaskedPixel Masked;
};

using RowDecoder = void (*)(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format);

// The file is little-endian; so are the machines we build for, which lets
// a row be read a word at a time.
static_assert(std::endian::native == std::endian::little);

std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Bits of pixels below 8 bits are packed from the most significant end.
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
  for (int x = 0; x < width; ++x, src += 2) dst[x] = format.Masked(std::uint32_t(src[0] | (src[1] << 8)));
}

// Four pixels are twelve bytes: three aligned-size loads instead of twelve
// byte loads keep this row at the speed of memory.
void DecodeRow24(const std::uint8_t* src, Pixel* dst, int width, const RowFormat&) {
  int x = 0;
  for (; x + 4 <= width; x += 4, src += 12) {
    const std::uint32_t w0 = Load32(src);
    const std::uint32_t w1 = Load32(src + 4);
    const std::uint32_t w2 = Load32(src + 8);
    dst[x] = w0 & 0x00FFFFFF;
    dst[x + 1] = (w0 >> 24) | ((w1 & 0xFFFF) << 8);
    dst[x + 2] = (w1 >> 16) | ((w2 & 0xFF) << 16);
    dst[x + 3] = w2 >> 8;
  }
  for (; x < width; ++x, src += 3) dst[x] = PixelFromRGB(src[2], src[1], src[0]);
}

// Blue, green, red, unused: the pixel order of our pictures already.
void DecodeRow32(const std::uint8_t* src, Pixel* dst, int width, const RowFormat&) {
  for (int x = 0; x < width; ++x, src += 4) dst[x] = Load32(src) & 0x00FFFFFF;
}

void DecodeRow32Masked(const std::uint8_t* src, Pixel* dst, int width, const RowFormat& format) {
  for (int x = 0; x < width; ++x, src += 4) dst[x] = format.Masked(Load32(src));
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
      return DecodeRow24;
    default:
      return HasDefault32Masks(info.Masks) ? DecodeRow32 : DecodeRow32Masked;
  }
}

}  // namespace

void DecodeRows(const BmpInfo& info, const ColorTable& colors, std::span<const std::uint8_t> data,
                std::span<Pixel> picture) {
  const std::size_t width = std::size_t(info.Width);
  const std::size_t row_bytes = (width * std::size_t(info.BitsPerPixel) + 7) / 8;
  const std::size_t stride = (width * std::size_t(info.BitsPerPixel) + 31) / 32 * 4;
  // The last row counts as present without its padding.
  const std::size_t rows =
      data.size() < row_bytes
          ? 0
          : std::min<std::size_t>(std::size_t(info.Height), (data.size() - row_bytes) / stride + 1);

  const RowFormat format{colors, MaskedPixel(info.Masks)};
  const RowDecoder decode = DecoderFor(info);
  for (std::size_t i = 0; i < rows; ++i) {
    const std::size_t y = info.RowOrder == BmpRowOrder::TopDown ? i : std::size_t(info.Height) - 1 - i;
    decode(data.data() + i * stride, picture.data() + y * width, info.Width, format);
  }
}

}  // namespace harbor::bmp
