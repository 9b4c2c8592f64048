#pragma once

#include <xcb/xcb_xrm.h>

#include <string_view>

#include "harbor/graphics/PixelsPerInch.h"

namespace harbor {

// The pixels per inch an X resource value of Xft.dpi gives, rounded:
// fractional values are common (Xft.dpi: 144.5); anything else after the
// number, or a value no screen has, is not a setting we can use and gives
// kDesignPixelsPerInch.
int PixelsPerInchFromXftDpi(std::string_view value);

// The pixels per inch the X resources give (Xft.dpi, found by pattern and
// class as every X program finds it), or kDesignPixelsPerInch without
// resources or without the setting.
int PixelsPerInchFromResources(xcb_xrm_database_t* resources);

}  // namespace harbor
