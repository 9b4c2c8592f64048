#pragma once

#include <SDL.h>

#include <optional>

#include "harbor/display/Display.h"

namespace harbor {

// What an SDL event means to the layer, or nothing for the events it has no
// use for. Windows are named by their SDL window ids. modifiers is the
// keyboard state to give mouse events, which carry none of their own.
std::optional<DisplayEvent> TranslateEvent(const SDL_Event& event, SDL_Keymod modifiers);

}  // namespace harbor
