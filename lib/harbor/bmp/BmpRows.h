#pragma once

#include <cstdint>
#include <span>

#include "BmpColorTable.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"

namespace harbor::bmp {

// Uncompressed and bit-field pixel rows into picture (Width × Height, top row
// first, already white). Only rows wholly present in data are decoded.
void DecodeRows(const BmpInfo& info, const ColorTable& colors, std::span<const std::uint8_t> data,
                std::span<Pixel> picture);

}  // namespace harbor::bmp
