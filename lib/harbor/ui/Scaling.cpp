#include "harbor/ui/Scaling.h"

#include "harbor/text/Font.h"
#include "harbor/text/FontSize.h"

namespace harbor {

int MeasureTextHeight(const TFont& font, int described_ppi, int display_ppi) {
  // Font sizes are written for the described pixels per inch; scaling the
  // display's figure by 96 over it lets the one size rule serve both.
  const int ppi = described_ppi > 0 ? (display_ppi * kDesignPixelsPerInch + described_ppi / 2) /
                                          described_ppi
                                    : display_ppi;
  return Font::Open(font.Name, FontPixelSize(font.Height, ppi))->TextHeight("0");
}

}  // namespace harbor
