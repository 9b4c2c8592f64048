#include "harbor/display/sdl/SdlModule.h"

#include <cstring>
#include <exception>
#include <type_traits>

#include "harbor/display/sdl/SdlDisplay.h"

namespace {

void CopyMessage(const char* message, char* error, std::size_t error_size) {
  if (error_size == 0) return;
  std::strncpy(error, message, error_size - 1);
  error[error_size - 1] = '\0';
}

}  // namespace

// No exception leaves the module: the program that loaded it learns of a
// failure from the message alone, whatever it was built with.
extern "C" harbor::Display* harbor_open_sdl_display(const char* program, char* error,
                                                    std::size_t error_size) {
  static_assert(std::is_same_v<decltype(harbor_open_sdl_display), harbor::OpenSdlDisplayEntry>);
  try {
    return new harbor::SdlDisplay(program);
  } catch (const std::exception& failure) {
    CopyMessage(failure.what(), error, error_size);
  } catch (...) {
    CopyMessage("cannot open a display", error, error_size);
  }
  return nullptr;
}
