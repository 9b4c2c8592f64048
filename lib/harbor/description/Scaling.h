#pragma once

#include "harbor/app/WindowFont.h"

namespace harbor {

class TForm;

// The height of the digit "0" in font on a display of display_ppi pixels
// per inch, for a font described for described_ppi: what decides whether a
// window's controls are scaled.
int MeasureTextHeight(const TFont& font, int described_ppi, int display_ppi);

// Multiplies every control edge of form by the measured over the described
// text height, rounded to nearest, as the window font on this display
// demands.
void ScaleControls(TForm& form);

}  // namespace harbor
