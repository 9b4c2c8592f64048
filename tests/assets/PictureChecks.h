#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace harbor::testing {

// The rules the two sample pictures keep, checked on a BMP file's raw bytes
// so the same check serves the files in assets/ and the copies stored in a
// program. Each returns one line per broken rule, empty when all are kept.
//
// Both: "BM", a 40-byte info header, 24 bits per pixel, no compression,
// rows bottom-up, no colour table, pixels at offset 54, sizes consistent.
// Sea: 327 × 245, sky above and sea below, the sea beginning at row 134.
// Ship: 160 × 78 on pure white, pixels (1, 1) and bottom-left white, and the
// ship's non-white pixels spanning exactly columns 1..158 and rows 13..50.
std::vector<std::string> CheckSeaPicture(std::span<const std::uint8_t> bmp);
std::vector<std::string> CheckShipPicture(std::span<const std::uint8_t> bmp);

}  // namespace harbor::testing
