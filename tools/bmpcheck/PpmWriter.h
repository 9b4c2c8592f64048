#pragma once

#include <span>
#include <string>

#include "harbor/graphics/Color.h"

namespace bmpcheck {

// Binary PPM (P6, maxval 255) of width × height pixels, top row first; an
// empty picture gives a 0 × 0 file. Throws std::runtime_error when the file
// can't be written.
void WritePpm(const std::string& path, int width, int height,
              std::span<const harbor::Pixel> pixels);

}  // namespace bmpcheck
