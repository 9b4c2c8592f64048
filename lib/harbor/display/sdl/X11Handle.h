#pragma once

#include <SDL.h>

#include <optional>

struct _XDisplay;  // an Xlib connection, declared where Xlib declares it

namespace harbor {

// The X window behind an SDL window, and the connection SDL made it on.
struct X11Window {
  ::_XDisplay* Connection;
  unsigned long Id;
};

// Nothing for a window on another kind of display.
std::optional<X11Window> X11Of(SDL_Window* window);

}  // namespace harbor
