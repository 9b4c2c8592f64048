/*
 * Encodes a Raster as a BMP in memory and writes byte vectors to disk. EncodeBmp24 works out the
 * row and file sizes first, because the header states them ahead of the pixels, then appends the
 * header fields in their file order and the rows last.
 */
#include "BmpWriter.h"

#include <fstream>
#include <stdexcept>

namespace samples {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 pixels per inch

// Appends integers low byte first, whatever the machine's own byte order. It keeps a reference, so
// the vector must outlive it.
class LittleEndian {
 public:
  explicit LittleEndian(std::vector<std::uint8_t>& out) : out_(out) {}
  void U16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(const Raster& picture) {
  const auto width = static_cast<std::uint32_t>(picture.Width());
  const auto height = static_cast<std::uint32_t>(picture.Height());
  // Rounds the row up to a multiple of 4 bytes: a width of 327 needs 981 bytes, and (981 + 3) / 4
  // * 4 gives 984.
  const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixel_bytes = stride * height;
  const std::uint32_t offset = kFileHeaderSize + kInfoHeaderSize;

  std::vector<std::uint8_t> out;
  out.reserve(offset + pixel_bytes);
  LittleEndian le(out);
  out.push_back('B');
  out.push_back('M');
  le.U32(offset + pixel_bytes);
  le.U32(0);  // two reserved words
  le.U32(offset);
  le.U32(kInfoHeaderSize);
  le.U32(width);
  le.U32(height);  // positive: rows stored bottom-up
  le.U16(1);       // planes
  le.U16(24);      // bits per pixel
  le.U32(0);       // no compression
  le.U32(pixel_bytes);
  le.U32(kPixelsPerMetre);
  le.U32(kPixelsPerMetre);
  le.U32(0);  // colours used
  le.U32(0);  // important colours

  for (int y = picture.Height() - 1; y >= 0; --y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const Rgb p = picture.At(x, y);
      // BMP stores a pixel as blue, green, red.
      out.push_back(p.B);
      out.push_back(p.G);
      out.push_back(p.R);
    }
    // Pads the row with zeros up to the stride, 3 bytes for a width of 327 and none when the row
    // already fits.
    out.resize(out.size() + (stride - width * 3), 0);
  }
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closed before the test so that a failed flush is noticed too.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace samples
