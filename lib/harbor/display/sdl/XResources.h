#pragma once

#include "harbor/display/XftDpi.h"

namespace harbor {

// The pixels per inch that the X resources (the RESOURCE_MANAGER text, as
// xrdb keeps it) give as Xft.dpi, rounded; kDesignPixelsPerInch when they
// give none or nothing usable.
int DpiFromResources(const char* resources);

// The same, read from the X display named by DISPLAY.
int ReadXftDpi();

}  // namespace harbor
