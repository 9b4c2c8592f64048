#pragma once

#include "harbor/graphics/PixelsPerInch.h"

namespace harbor {

// The em size in display pixels of a font height as a window description
// gives it, for a display of the given pixels per inch:
//  - negative: the character height at 96 pixels per inch, scaled and
//    rounded to nearest (-11 gives 11 at 96, 14 at 120);
//  - positive: the cell height (character plus internal leading) at 96
//    pixels per inch; it is scaled and turned into a character height with
//    the proportions of the sans-serif substitute (em 2048 of 2288 units of
//    ascent plus descent), rounded down so that the cell fits (13 gives 11);
//  - zero: the classic default character height of 11 pixels, scaled.
// Throws Exception for a pixels-per-inch value that is not positive.
int FontPixelSize(int described_height, int pixels_per_inch);

}  // namespace harbor
