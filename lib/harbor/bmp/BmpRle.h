#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "BmpColorTable.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"

namespace harbor::bmp {

// An RLE8 or RLE4 stream (rows bottom-up) to a picture of info.Width ×
// info.Height, top row first. Pixels the stream doesn't reach are white;
// runs and deltas that leave the picture are clipped.
std::vector<Pixel> DecodeRunLength(const BmpInfo& info, const ColorTable& colors,
                                   std::span<const std::uint8_t> data);

}  // namespace harbor::bmp
