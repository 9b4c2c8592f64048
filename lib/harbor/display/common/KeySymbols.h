#pragma once

#include <cstdint>

#include "harbor/display/Display.h"

namespace harbor {

// The key the layer knows by its keyboard symbol in the keyboard's current
// layout. X11 and Wayland's xkbcommon name keys by the same symbols.
Key KeyOfSymbol(std::uint32_t symbol);

}  // namespace harbor
