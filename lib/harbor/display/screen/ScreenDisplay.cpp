#include "harbor/display/screen/ScreenDisplay.h"

#include "harbor/display/sdl/SdlDisplay.h"

namespace harbor {

std::unique_ptr<Display> OpenScreenDisplay(const std::string& program_name) {
  return std::make_unique<SdlDisplay>(program_name);
}

}  // namespace harbor
