#pragma once

#include <memory>
#include <string>

#include "harbor/graphics/Color.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFallback.h"

namespace harbor {

// A window's font as its description gives it; the defaults are the
// classic dialog font, which the failure message box uses too.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;  // negative: the characters' height in pixels at PixelsPerInch
  TColor Color = clWindowText;
};

// Opens font at its size on a display of pixels_per_inch, falling back on
// what fallback gives for the characters it lacks, where given. Throws as
// Font::Open does.
std::unique_ptr<Font> OpenFont(const TFont& font, int pixels_per_inch,
                               FontFallback* fallback = nullptr);

}  // namespace harbor
