#pragma once

#include <cstdint>

#include "harbor/graphics/Color.h"

namespace harbor::bmp {

// The rows that must run at the speed of memory: 24-bit blue-green-red and
// 32-bit blue-green-red-unused rows to pixels. Each picks, once, the widest
// instructions the processor has.
using WideRowDecoder = void (*)(const std::uint8_t* src, Pixel* dst, int width);

WideRowDecoder Row24Decoder();
WideRowDecoder Row32Decoder();

}  // namespace harbor::bmp
