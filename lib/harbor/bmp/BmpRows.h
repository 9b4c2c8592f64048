#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "BmpColorTable.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"

namespace harbor::bmp {

// Uncompressed and bit-field pixel rows to a picture of info.Width ×
// info.Height, top row first. Only rows wholly present in data are decoded;
// the others are white.
std::vector<Pixel> DecodeRows(const BmpInfo& info, const ColorTable& colors, std::span<const std::uint8_t> data);

// The bytes of pixel data DecodeRows can use: every row with its padding,
// but the last without it.
std::size_t RowDataSize(const BmpInfo& info);

}  // namespace harbor::bmp
