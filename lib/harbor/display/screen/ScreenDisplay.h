#pragma once

#include <memory>
#include <string>

#include "harbor/display/Display.h"

namespace harbor {

// Opens the desktop the program runs on, for the program called
// program_name (the class its windows carry for the window manager).
// Throws Exception with a one-line message, starting with program_name,
// when there is no display to open.
//
// Losing the connection later writes "<program>: the connection to the
// display was lost" on stderr; the display then reports DisplayLost, or, on
// an X display, ends the process at once with status 1: the display library
// cannot carry on once the connection is gone.
std::unique_ptr<Display> OpenScreenDisplay(const std::string& program_name);

}  // namespace harbor
