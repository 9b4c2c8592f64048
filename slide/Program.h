#pragma once

#include <string_view>

#include "harbor/display/Display.h"

// Runs seaslide on a display, from start-up to its exit code: the
// application titled after program_path with its own icon, its one
// window, the loop.
int RunSeaslide(harbor::Display& display, std::string_view program_path,
                harbor::ShowState start = harbor::ShowState::Normal);
