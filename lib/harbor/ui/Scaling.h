#pragma once

#include "harbor/ui/Form.h"

namespace harbor {

// The height of the digit "0" in font on a display of display_ppi pixels
// per inch, for a font described for described_ppi: what decides whether a
// window's controls are scaled.
int MeasureTextHeight(const TFont& font, int described_ppi, int display_ppi);

}  // namespace harbor
