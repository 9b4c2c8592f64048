#pragma once

#include <string>

#include "IconDrawing.h"

namespace make_icons {

// The icon as an SVG document, kIconUnits square: its layers in order,
// cut to its outline.
std::string IconSvg(const seaships::IconDrawing& icon);

// Writes text to path. Throws harbor::EFOpenError "Cannot write "<path>""
// when it cannot.
void WriteTextFile(const std::string& path, const std::string& text);

}  // namespace make_icons
