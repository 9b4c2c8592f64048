// bmpcheck FILE [OUT.ppm]: loads FILE as seablit loads its pictures, says
// what it holds and, given OUT, writes its pixels as a PPM picture. On
// failure the last line on standard error is the message the user would be
// shown, and the exit code is 1.

#include <clocale>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "BmpDescription.h"
#include "PpmWriter.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"

namespace {

// The loader has read the file already; this second read is only for the
// description of its header.
std::string DescribeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) return "0 x 0, empty file";
  return bmpcheck::Describe(harbor::ReadBmpInfo(bytes));
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: bmpcheck FILE [OUT.ppm]\n";
    return 2;
  }
  try {
    harbor::TBitmap picture;
    harbor::LoadFromFile(picture, argv[1]);
    std::cout << DescribeFile(argv[1]) << '\n';
    if (argc == 3) bmpcheck::WritePpm(argv[2], picture);
  } catch (const harbor::Exception& e) {
    std::cerr << e.Message() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
