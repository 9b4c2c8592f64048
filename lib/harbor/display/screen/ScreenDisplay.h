#pragma once

#include <memory>
#include <string>

#include "harbor/display/Display.h"

namespace harbor {

// Opens the desktop the program runs on, for the program called
// program_name (its windows' class on X11, their application id on
// Wayland): the Wayland compositor named by WAYLAND_DISPLAY where it is
// set, else, or where the compositor cannot be reached, the X server named
// by DISPLAY. Throws Exception with a one-line message, starting with
// program_name, when there is no display to open.
//
// Losing the connection later writes "<program>: the connection to the
// display was lost" on stderr, and the display reports DisplayLost.
std::unique_ptr<Display> OpenScreenDisplay(const std::string& program_name);

}  // namespace harbor
