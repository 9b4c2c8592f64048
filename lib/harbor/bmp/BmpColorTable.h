#pragma once

#include <array>

#include "ByteSource.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/Palette.h"

namespace harbor::bmp {

struct ColorTable {
  // Indexed by a pixel's value; entries the file doesn't give are black, so
  // any index of up to 8 bits can be looked up without a bounds check.
  std::array<Pixel, 256> Lookup{};
  PaletteRef Palette;  // only for pictures of 8 bits per pixel or fewer
};

// Reads the info.ColorCount entries that follow the headers and masks.
ColorTable ReadColorTable(ByteSource& source, const BmpInfo& info);

}  // namespace harbor::bmp
