#pragma once

#include <string>

#include "harbor/graphics/Color.h"

namespace harbor {

// A window's font as its description gives it; the defaults are the
// classic dialog font, which the failure message box uses too.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: the characters' height in pixels at PixelsPerInch
  TColor Color = clWindowText;
};

}  // namespace harbor
