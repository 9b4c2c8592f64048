/*
 * Opens a font by name at a pixel size worked out from its height and the resolution; Color plays
 * no part.
 */
#include "harbor/app/WindowFont.h"

#include "harbor/text/FontSize.h"

namespace harbor {

std::unique_ptr<Font> OpenFont(const TFont& font, int pixels_per_inch, FontFallback* fallback) {
  return Font::Open(font.Name, FontPixelSize(font.Height, pixels_per_inch), fallback);
}

}  // namespace harbor
