#include "harbor/display/screen/ScreenDisplay.h"

#include <cstdlib>
#include <string_view>

#include "harbor/display/screen/SdlDisplayLoader.h"
#include "harbor/display/sdl/VideoDrivers.h"
#include "harbor/display/xcb/XcbDisplay.h"

namespace harbor {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// An X server is spoken to directly, which costs a program the least; SDL
// serves a Wayland compositor, a screen whose pixels are not ours, and a
// user who names one of SDL's drivers for this display in SDL_VIDEODRIVER.
std::unique_ptr<Display> OpenScreenDisplay(const std::string& program_name) {
  const bool sdl_asked = NamesDesktopDriver(Environment("SDL_VIDEODRIVER"));
  if (!sdl_asked && !Environment("DISPLAY").empty()) {
    try {
      return std::make_unique<XcbDisplay>(program_name);
    } catch (const XcbDisplay::Unsupported&) {
    } catch (const Exception&) {
      if (Environment("WAYLAND_DISPLAY").empty()) throw;
    }
  }
  return LoadSdlDisplay(program_name);
}

}  // namespace harbor
