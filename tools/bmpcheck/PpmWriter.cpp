/*
 * Writes pixels to a picture file one row at a time through a byte buffer.
 */
#include "PpmWriter.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace bmpcheck {

void WritePpm(const std::string& path, int width, int height,
              std::span<const harbor::Pixel> pixels) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P6\n" << width << ' ' << height << "\n255\n";
  std::vector<char> row(std::size_t(width) * 3);
  for (int y = 0; y < height; ++y) {
    // The span's size isn't checked here, so it must hold at least width * height pixels.
    const harbor::Pixel* line = pixels.data() + std::size_t(y) * std::size_t(width);
    for (int x = 0; x < width; ++x) {
      row[std::size_t(x) * 3] = char(line[x] >> 16);
      row[std::size_t(x) * 3 + 1] = char(line[x] >> 8);
      row[std::size_t(x) * 3 + 2] = char(line[x]);
    }
    out.write(row.data(), std::streamsize(row.size()));
  }
  // Closing first flushes the stream, so this one check catches a failed open, write or flush.
  out.close();
  if (!out) throw std::runtime_error("Cannot write \"" + path + "\"");
}

}  // namespace bmpcheck
