#pragma once

#include <string>

#include "harbor/bmp/BmpReader.h"

namespace bmpcheck {

// One line about a file's picture, e.g.
// "327 x 245, 24 bits per pixel, uncompressed, bottom-up, 40-byte header";
// OS/2 2.x's header is a "64-byte OS/2 header".
std::string Describe(const harbor::BmpInfo& info);

}  // namespace bmpcheck
