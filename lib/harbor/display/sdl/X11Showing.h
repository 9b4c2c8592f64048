#pragma once

#include <SDL.h>

#include <optional>

#include "harbor/display/Display.h"

namespace harbor {

// Showing and hiding an SDL window on X11 without waiting for the window
// manager. SDL maps a window and then waits for it to be mapped, with no
// limit, and unmaps it the same way; a window manager that keeps a new
// window as an icon or on another workspace (a rule for the program)
// never maps it, and the program would hang in the show call until the
// user brought the window up. Here the requests are sent and the calls
// return; SDL learns of the outcome from the events, as for any other
// change the window manager makes.
//
// Each returns false, doing nothing, for a window on another kind of
// display.

// Shows the window in the given state: a first start as an icon through
// the hints that the window manager reads when the window is first mapped,
// a maximised one through the state property SDL sets before that map.
bool ShowOnX11(SDL_Window* window, ShowState state);

// Withdraws the window from the screen.
bool HideOnX11(SDL_Window* window);

// What the event says of the window's state as an icon, as the window
// manager writes it for every window it manages (WM_STATE): Minimized when
// it made the window an icon, Restored when it brought it back; nothing for
// any other event. SDL reads only the desktop's newer state property, which
// changes nothing for a window the window manager kept as an icon from the
// start, so without this the layer would not hear of it.
std::optional<EventKind> IconStateChange(const SDL_Event& event, SDL_Window* window);

// Whether the event tells that the window manager changed the window's
// frame or its state (maximised, full-screen, an icon).
bool ChangesFrameOrState(const SDL_Event& event, SDL_Window* window);

}  // namespace harbor
