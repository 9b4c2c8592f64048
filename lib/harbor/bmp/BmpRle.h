#pragma once

#include <cstdint>
#include <span>

#include "BmpColorTable.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"

namespace harbor::bmp {

// An RLE8 or RLE4 stream (rows bottom-up) into picture (Width × Height, top
// row first, already white). Pixels the stream doesn't reach stay white;
// runs and deltas that leave the picture are clipped.
void DecodeRunLength(const BmpInfo& info, const ColorTable& colors, std::span<const std::uint8_t> data,
                     std::span<Pixel> picture);

}  // namespace harbor::bmp
