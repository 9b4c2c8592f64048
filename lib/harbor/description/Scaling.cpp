/*
 * Scales a form's controls by the ratio of the text height measured on this display to the height
 * given in the description.
 */
#include "harbor/description/Scaling.h"

#include "harbor/text/Font.h"
#include "harbor/text/FontSize.h"
#include "harbor/app/Application.h"
#include "harbor/app/Form.h"

namespace harbor {

// For a description at 120 and a display at 96, ppi is (96 * 96 + 60) / 120 = 77, rounded to
// nearest.
int MeasureTextHeight(const TFont& font, int described_ppi, int display_ppi) {
  // Font sizes are written for the described pixels per inch; scaling the
  // display's figure by 96 over it lets the one size rule serve both.
  const int ppi = described_ppi > 0 ? (display_ppi * kDesignPixelsPerInch + described_ppi / 2) /
                                          described_ppi
                                    : display_ppi;
  return OpenFont(font, ppi)->TextHeight("0");
}

void ScaleControls(TForm& form) {
  const int described = form.TextHeight();
  const int measured = MeasureTextHeight(form.Font(), form.PixelsPerInch(),
                                         form.Application().GetDisplay().PixelsPerInch());
  if (measured == described || described <= 0) return;
  // Rounds to nearest, halves away from zero: edge 5 at 15 over 10 is (150 + 10) / 20 = 8, and -5
  // gives -8.
  const auto scale = [&](int edge) {
    const long long scaled = 2LL * edge * measured;
    const long long divisor = 2LL * described;
    return int(scaled >= 0 ? (scaled + described) / divisor
                           : -((-scaled + described) / divisor));
  };
  for (TControl* control : form.Controls()) {
    const TRect r = control->BoundsRect();
    const int left = scale(r.Left);
    const int top = scale(r.Top);
    // Sizes are differences of scaled edges, so controls that shared an edge still do.
    control->SetBounds(left, top, scale(r.Right) - left, scale(r.Bottom) - top);
  }
}

}  // namespace harbor
