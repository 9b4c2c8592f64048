/*
 * Unwraps an SDL window into its X11 handles.
 */
#include "harbor/display/sdl/X11Handle.h"

#include <SDL_syswm.h>

namespace harbor {

std::optional<X11Window> X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL checks this version before it fills in info.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Window{info.info.x11.display, info.info.x11.window};
}

}  // namespace harbor
