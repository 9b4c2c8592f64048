#pragma once

// Writes BMP files byte by byte, field by field, so tests can make both
// well-formed pictures and every kind of broken one. Kept apart from the
// reader: nothing here uses the library's BMP code.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace harbor::testing {

enum class BmpRows { BottomUp, TopDown };

// Every field of a BMP file as it will be written. The defaults make a
// 24-bit picture with a 40-byte header; the size is 0 × 0 until set.
struct BmpLayout {
  std::array<std::uint8_t, 2> magic{'B', 'M'};
  // 12 writes the core header; any other size writes that many bytes of the
  // info header's fields (the masks from byte 40 on, then zeros), but never
  // less than the size field itself.
  std::uint32_t header_size = 40;
  std::int64_t width = 0;
  std::int64_t height = 0;  // negative: rows top-down
  std::uint16_t planes = 1;
  std::uint16_t bits_per_pixel = 24;
  std::uint32_t compression = 0;
  std::uint32_t colors_used = 0;
  std::vector<std::uint32_t> color_table;  // 0x00RRGGBB; 3 bytes each after a core header
  // Red, green, blue: in the header from byte 40 on for headers of 52 bytes
  // and longer, else in the 12 bytes after the header.
  std::optional<std::array<std::uint32_t, 3>> masks;
  // Written into the header after the fields above (and after the masks
  // where they are in the header), cut to the header's size: the OS/2 2.x
  // header's own fields, for one.
  std::vector<std::uint8_t> header_rest;
  std::vector<std::uint8_t> pixels;          // the rows exactly as stored
  std::optional<std::uint32_t> pixel_offset;  // default: right after the tables
};

namespace bmp_writer_detail {

inline void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

inline std::vector<std::uint8_t> InfoHeader(const BmpLayout& layout) {
  std::vector<std::uint8_t> h;
  Put(h, layout.header_size, 4);
  if (layout.header_size == 12) {
    Put(h, std::uint64_t(layout.width), 2);
    Put(h, std::uint64_t(layout.height), 2);
    Put(h, layout.planes, 2);
    Put(h, layout.bits_per_pixel, 2);
    return h;
  }
  Put(h, std::uint64_t(layout.width), 4);
  Put(h, std::uint64_t(layout.height), 4);
  Put(h, layout.planes, 2);
  Put(h, layout.bits_per_pixel, 2);
  Put(h, layout.compression, 4);
  Put(h, layout.pixels.size(), 4);
  Put(h, 2835, 4);  // 72 dots per inch
  Put(h, 2835, 4);
  Put(h, layout.colors_used, 4);
  Put(h, 0, 4);
  if (layout.header_size >= 52 && layout.masks)
    for (std::uint32_t mask : *layout.masks) Put(h, mask, 4);
  h.insert(h.end(), layout.header_rest.begin(), layout.header_rest.end());
  h.resize(std::max<std::size_t>(layout.header_size, 4), 0);
  return h;
}

inline std::vector<std::uint8_t> Tables(const BmpLayout& layout) {
  std::vector<std::uint8_t> t;
  if (layout.header_size < 52 && layout.masks)
    for (std::uint32_t mask : *layout.masks) Put(t, mask, 4);
  for (std::uint32_t color : layout.color_table) Put(t, color, layout.header_size == 12 ? 3 : 4);
  return t;
}

}  // namespace bmp_writer_detail

inline std::vector<std::uint8_t> BuildBmp(const BmpLayout& layout) {
  using bmp_writer_detail::Put;
  const auto header = bmp_writer_detail::InfoHeader(layout);
  const auto tables = bmp_writer_detail::Tables(layout);
  const std::size_t tables_end = 14 + header.size() + tables.size();
  const std::size_t offset = layout.pixel_offset.value_or(std::uint32_t(tables_end));

  std::vector<std::uint8_t> file(layout.magic.begin(), layout.magic.end());
  Put(file, std::max(offset, tables_end) + layout.pixels.size(), 4);
  Put(file, 0, 4);
  Put(file, offset, 4);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), tables.begin(), tables.end());
  if (offset > tables_end) file.resize(offset, 0xEE);  // a gap no reader should take for pixels
  file.insert(file.end(), layout.pixels.begin(), layout.pixels.end());
  return file;
}

// Packs one value per pixel (palette index or raw bits; top row first) as
// BMP rows: pixels under 8 bits from each byte's high end, wider ones
// little-endian, every row padded to 4 bytes.
inline std::vector<std::uint8_t> PackRows(int bits, int width, std::span<const std::uint32_t> values,
                                          BmpRows order = BmpRows::BottomUp) {
  if (width <= 0 || values.size() % std::size_t(width) != 0)
    throw std::invalid_argument("PackRows: values must fill whole rows");
  const std::size_t height = values.size() / std::size_t(width);
  const std::size_t stride = (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
  std::vector<std::uint8_t> out(stride * height, 0);
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t y = order == BmpRows::TopDown ? row : height - 1 - row;
    std::uint8_t* dst = out.data() + row * stride;
    for (std::size_t x = 0; x < std::size_t(width); ++x) {
      const std::uint32_t v = values[y * std::size_t(width) + x];
      if (bits < 8) {
        const std::size_t bit = x * std::size_t(bits);
        dst[bit / 8] |= std::uint8_t(v << (8 - bits - bit % 8));
      } else {
        for (int i = 0; i < bits / 8; ++i) dst[x * std::size_t(bits / 8) + std::size_t(i)] = std::uint8_t(v >> (8 * i));
      }
    }
  }
  return out;
}

// A plain 24-bit bottom-up file of 0x00RRGGBB pixels, top row first.
inline std::vector<std::uint8_t> Bmp24(int width, int height, std::span<const std::uint32_t> pixels) {
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.pixels = PackRows(24, width, pixels);
  return BuildBmp(layout);
}

inline void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

inline void WriteBmp24(const std::filesystem::path& path, int width, int height,
                       std::span<const std::uint32_t> pixels) {
  WriteBytes(path, Bmp24(width, height, pixels));
}

}  // namespace harbor::testing
