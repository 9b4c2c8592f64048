#include <exception>
#include <filesystem>
#include <iostream>

#include "BmpWriter.h"
#include "SeaPicture.h"
#include "ShipPicture.h"

// Draws the two sample pictures the programs show and writes them as BMP
// files into the folder named on the command line.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_samples OUT_DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    samples::WriteFile(out / "sea.bmp", samples::EncodeBmp24(samples::PaintSea()));
    samples::WriteFile(out / "ship.bmp", samples::EncodeBmp24(samples::PaintShip()));
  } catch (const std::exception& e) {
    std::cerr << "make_samples: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
