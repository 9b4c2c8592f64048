#include "harbor/display/screen/SdlDisplayLoader.h"

#include <dlfcn.h>

#include <array>

#include "harbor/core/Exceptions.h"
#include "harbor/display/sdl/SdlModule.h"

namespace harbor {

namespace {

// The module is never unloaded: the display it returns runs its code until
// the program ends, and SDL leaves handlers behind it that expect it there.
void* OpenModule(const std::string& program_name) {
  void* module = dlopen(kSdlModuleFile, RTLD_NOW | RTLD_LOCAL);
  if (!module) throw Exception(program_name + ": cannot open a display: " + dlerror());
  return module;
}

OpenSdlDisplayEntry* EntryOf(void* module, const std::string& program_name) {
  void* entry = dlsym(module, kSdlModuleEntry);
  if (!entry) throw Exception(program_name + ": cannot open a display: " + dlerror());
  return reinterpret_cast<OpenSdlDisplayEntry*>(entry);
}

}  // namespace

std::unique_ptr<Display> LoadSdlDisplay(const std::string& program_name) {
  OpenSdlDisplayEntry* open = EntryOf(OpenModule(program_name), program_name);
  std::array<char, 1024> error{};
  Display* display = open(program_name.c_str(), error.data(), error.size());
  if (!display) throw Exception(error.data());
  return std::unique_ptr<Display>(display);
}

}  // namespace harbor
