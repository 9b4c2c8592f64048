#include "harbor/display/screen/ScreenDisplay.h"

#include <cstdlib>
#include <string_view>

#include "harbor/core/Exceptions.h"
#include "harbor/display/wayland/WaylandDisplay.h"
#include "harbor/display/xcb/XcbDisplay.h"

namespace harbor {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// A Wayland session's own compositor first, as current GTK and Qt programs
// take it; the X server where there is no compositor, or it cannot be
// reached. Where both fail, the user hears of both.
std::unique_ptr<Display> OpenScreenDisplay(const std::string& program_name) {
  const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
  const bool x11 = !Environment("DISPLAY").empty();
  if (!wayland && !x11)
    throw Exception(program_name +
                    ": cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY is set");
  if (!wayland) return std::make_unique<XcbDisplay>(program_name);
  try {
    return std::make_unique<WaylandDisplay>(program_name);
  } catch (const Exception& wayland_failed) {
    if (!x11) throw;
    try {
      return std::make_unique<XcbDisplay>(program_name);
    } catch (const Exception& x11_failed) {
      std::string x11_reason = x11_failed.Message();
      const std::string prefix = program_name + ": cannot open a display: ";
      if (x11_reason.starts_with(prefix)) x11_reason.erase(0, prefix.size());
      throw Exception(wayland_failed.Message() + "; " + x11_reason);
    }
  }
}

}  // namespace harbor
