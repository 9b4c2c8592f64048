#pragma once

#include <string>
#include <string_view>

namespace harbor {

// The SDL video drivers a desktop program tries, in order: only those for a
// display the user can see (x11 where DISPLAY is set, wayland where
// WAYLAND_DISPLAY is), X11 first where both are. A user's SDL_VIDEODRIVER
// that names x11 or wayland narrows and orders that choice; one that names
// neither is not ours to follow (SDL's off-screen and console drivers show
// no window).
struct VideoDriverChoice {
  std::string Drivers;        // SDL's comma-separated list; empty when none is there
  std::string MissingVariable;  // then the variable that would have given one
};

// Whether the user's SDL_VIDEODRIVER names x11 or wayland: a choice of
// SDL's own drivers for this display.
bool NamesDesktopDriver(std::string_view requested);

VideoDriverChoice ChooseVideoDrivers(std::string_view requested, std::string_view x_display,
                                     std::string_view wayland_display);

}  // namespace harbor
