#include "PpmWriter.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace bmpcheck {

void WritePpm(const std::string& path, const harbor::TBitmap& picture) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "P6\n" << picture.Width() << ' ' << picture.Height() << "\n255\n";
  std::vector<char> row(std::size_t(picture.Width()) * 3);
  for (int y = 0; y < picture.Height(); ++y) {
    const harbor::Pixel* pixels = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      row[std::size_t(x) * 3] = char(pixels[x] >> 16);
      row[std::size_t(x) * 3 + 1] = char(pixels[x] >> 8);
      row[std::size_t(x) * 3 + 2] = char(pixels[x]);
    }
    out.write(row.data(), std::streamsize(row.size()));
  }
  out.close();
  if (!out) throw std::runtime_error("Cannot write \"" + path + "\"");
}

}  // namespace bmpcheck
