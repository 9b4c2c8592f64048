/*
 * Chooses the probe by SEA_E2E_DISPLAY: xcb gives the X one, told whether SEA_E2E_WM is openbox,
 * and wayland gives sway's. Unset or any other value throws, so no desktop is assumed.
 */
#include "display/screen/DesktopProbe.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "display/screen/SwayDesktopProbe.h"
#include "display/screen/XDesktopProbe.h"

namespace harbor::testing {

std::unique_ptr<DesktopProbe> OpenDesktopProbe() {
  const char* kind = std::getenv("SEA_E2E_DISPLAY");
  const char* wm = std::getenv("SEA_E2E_WM");
  if (kind && std::string(kind) == "xcb")
    return std::make_unique<XDesktopProbe>(wm && std::string(wm) == "openbox");
  if (kind && std::string(kind) == "wayland") return std::make_unique<SwayDesktopProbe>();
  throw std::runtime_error("SEA_E2E_DISPLAY names no desktop the tests know");
}

}  // namespace harbor::testing
