#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "harbor/graphics/Bitmap.h"

namespace harbor {

// Reads a BMP file into picture, looked up as named (relative to the current
// folder). Throws EFOpenError, EReadError, EInvalidGraphic, EOutOfMemory
// (BmpReader.h and PictureFile.h say when); a failure leaves the picture as it
// was. An empty file makes the picture empty.
void LoadFromFile(TBitmap& picture, const std::string& file_name);

// The same for a whole file held in memory, such as a picture stored in the
// program.
void LoadFromBytes(TBitmap& picture, std::span<const std::uint8_t> bytes);

}  // namespace harbor
