#pragma once

#include <SDL.h>

#include "harbor/display/Display.h"

namespace harbor {

class WaylandConnection;

// What our windows need on a Wayland compositor that SDL does not do.
//
// SDL sizes a window there in the compositor's units and gives it as many
// output pixels as the output's scale says; the layer works in output
// pixels throughout, so that the picture is drawn at the output's own
// resolution instead of being enlarged by the compositor.

// SDL's size of a window that is to have pixels output pixels, at scale.
TSize WindowUnitsFor(TSize pixels, int scale);

// The event with its places and sizes in output pixels, SDL's being in the
// window's units.
DisplayEvent InOutputPixels(DisplayEvent event, int scale);

// Keeps the window's owner, named by its SDL id, for when the window is
// shown: Wayland knows a window's parent only once both have their roles,
// which SDL gives them when it shows them.
void RememberOwner(SDL_Window* window, SDL_Window* owner);

// Makes the window, just shown, the child of its owner, before its first
// picture: the compositor places a child over its parent when it first
// maps it, and leaves a window it has placed where it is.
void AttachToOwner(SDL_Window* window);

// Everything due when SDL reports a window shown: an exposure so that its
// pixels are presented (SDL reports none), and, on a seat with no keyboard
// to give the focus, its activation.
void WindowShown(SDL_Window* window, const WaylandConnection& connection);

}  // namespace harbor
