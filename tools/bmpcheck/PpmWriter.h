#pragma once

#include <string>

#include "harbor/graphics/Bitmap.h"

namespace bmpcheck {

// Binary PPM (P6, maxval 255), top row first; an empty picture gives a
// 0 × 0 file. Throws std::runtime_error when the file can't be written.
void WritePpm(const std::string& path, const harbor::TBitmap& picture);

}  // namespace bmpcheck
