#include "harbor/display/screen/ScreenDisplay.h"

#include <cstdlib>
#include <string_view>

#include "harbor/core/Exceptions.h"
#include "harbor/display/xcb/XcbDisplay.h"

namespace harbor {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::unique_ptr<Display> OpenScreenDisplay(const std::string& program_name) {
  if (Environment("DISPLAY").empty())
    throw Exception(program_name + ": cannot open a display: DISPLAY is not set");
  return std::make_unique<XcbDisplay>(program_name);
}

}  // namespace harbor
