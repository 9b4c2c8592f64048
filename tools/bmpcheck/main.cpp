// bmpcheck FILE [OUT.ppm]: reads FILE once, through the reader seablit
// loads its pictures with, says what it holds and, given OUT, writes its
// pixels as a PPM picture. The description comes from the same bytes as the
// pixels, so pipes, devices and /dev/stdin are described right. On failure
// the last line on standard error is the message the user would be shown,
// and the exit code is 1.

#include <clocale>
#include <exception>
#include <iostream>
#include <optional>

#include "BmpDescription.h"
#include "PpmWriter.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/core/Exceptions.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: bmpcheck FILE [OUT.ppm]\n";
    return 2;
  }
  try {
    const std::optional<harbor::BmpPicture> read = harbor::ReadBmpFile(argv[1]);
    std::cout << (read ? bmpcheck::Describe(read->Info) : "0 x 0, empty file") << '\n';
    if (argc == 3) {
      if (read)
        bmpcheck::WritePpm(argv[2], read->Info.Width, read->Info.Height, read->Pixels);
      else
        bmpcheck::WritePpm(argv[2], 0, 0, {});
    }
  } catch (const harbor::Exception& e) {
    std::cerr << e.Message() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
  return 0;
}
