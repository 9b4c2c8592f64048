#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Raster.h"

namespace samples {

// The plainest BMP every reader accepts: 14-byte file header, 40-byte info
// header, 24 bits per pixel, no compression, no colour table, rows
// bottom-up and padded to 4 bytes.
std::vector<std::uint8_t> EncodeBmp24(const Raster& picture);

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace samples
