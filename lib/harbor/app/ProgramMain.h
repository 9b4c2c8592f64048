#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "harbor/display/Display.h"

namespace harbor {

using ProgramRun = std::function<int(Display& display, std::string_view program_path)>;

// The whole of a program's main: takes the user's language for the system's
// texts, opens the screen and runs the program on it. A failure before the
// program's loop runs (no display, a broken window description) becomes one
// line on stderr and status 1.
int RunProgramOnScreen(const char* argv0, const std::string& program_name, const ProgramRun& run);

}  // namespace harbor
