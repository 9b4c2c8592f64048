#pragma once

#include <functional>
#include <string_view>

#include "harbor/display/Display.h"

namespace harbor {

using ProgramRun = std::function<int(Display& display, std::string_view program_path)>;

// The whole of a program's main: takes the user's language for the system's
// texts, opens the screen and runs the program on it. The program's name is
// its file's, as the application's title takes it: the screen knows the
// program by it (its messages, its application id), the window manager by
// its windows' class, and the two can't disagree, whatever the file is
// called. A failure before the program's loop runs (no display, a broken
// window description) becomes one line on stderr and status 1.
int RunProgramOnScreen(const char* argv0, const ProgramRun& run);

}  // namespace harbor
