#pragma once

#include <cstddef>

namespace harbor {

class Display;

// SDL's display is built as a module of its own, loaded only by a program
// that opens it (on Wayland, or where the user names one of SDL's drivers):
// SDL brings some fifty libraries with it, for sound, input and every kind
// of screen, and a program on X11 would otherwise pay for loading and
// relocating them all at every start.
//
// The module holds its own copy of the layer beneath the display and shows
// only this entry. It opens the display for program and returns it, to be
// destroyed through Display's virtual destructor; or, when the display
// cannot be opened, writes the one-line message of the failure into error
// (cut to error_size, always terminated) and returns nullptr.
inline constexpr const char* kSdlModuleFile = "harbor-sdl-display.so";
inline constexpr const char* kSdlModuleEntry = "harbor_open_sdl_display";

extern "C" {
using OpenSdlDisplayEntry = Display*(const char* program, char* error, std::size_t error_size);
}

}  // namespace harbor
