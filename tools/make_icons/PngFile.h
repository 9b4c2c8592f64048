#pragma once

#include <string>

#include "IconImage.h"

namespace make_icons {

// Writes the icon as an 8-bit RGBA PNG file. Throws harbor::EFOpenError
// "Cannot write "<path>": <reason>" when it cannot.
void WritePng(const std::string& path, const IconImage& icon);

}  // namespace make_icons
