#pragma once

#include <string_view>

namespace harbor {

constexpr int kDefaultPixelsPerInch = 96;

// The pixels per inch an X resource value of Xft.dpi gives, rounded:
// fractional values are common (Xft.dpi: 144.5); anything else after the
// number, or a value no screen has, is not a setting we can use and gives
// kDefaultPixelsPerInch.
int PixelsPerInchFromXftDpi(std::string_view value);

}  // namespace harbor
