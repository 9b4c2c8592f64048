#pragma once

#include <string_view>

#include "harbor/graphics/PixelsPerInch.h"

namespace harbor {

// The pixels per inch an X resource value of Xft.dpi gives, rounded:
// fractional values are common (Xft.dpi: 144.5); anything else after the
// number, or a value no screen has, is not a setting we can use and gives
// kDesignPixelsPerInch.
int PixelsPerInchFromXftDpi(std::string_view value);

}  // namespace harbor
