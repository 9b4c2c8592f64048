#pragma once

#include <memory>
#include <string>

#include "harbor/display/Display.h"

namespace harbor {

// Loads SDL's display module, found through the program's library search
// path, and opens the display for program_name. Throws Exception with a
// one-line message, starting with program_name, when the module cannot be
// loaded or the display not opened.
std::unique_ptr<Display> LoadSdlDisplay(const std::string& program_name);

}  // namespace harbor
