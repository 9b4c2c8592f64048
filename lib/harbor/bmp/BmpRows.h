#pragma once

#include <cstdint>

#include "BmpColorTable.h"
#include "ByteSource.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/PixelVector.h"

namespace harbor::bmp {

// Uncompressed and bit-field pixel rows, decoded as they are read from
// source into a picture of info.Width × info.Height, top row first. Rows
// are read in their order in the file, a piece at a time, up to the last
// row without its padding, and nothing after it. Only rows wholly present
// are decoded; the others are white.
PixelVector DecodeRows(const BmpInfo& info, const ColorTable& colors, ByteSource& source);

}  // namespace harbor::bmp
