#include "harbor/display/screen/SdlDisplayLoader.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <vector>

#include "harbor/core/Exceptions.h"
#include "harbor/display/sdl/SdlModule.h"

namespace harbor {

namespace {

// The folders the loader would search for a library the program links: its
// RUNPATH with $ORIGIN made the program's folder, then the system's. They
// are asked of the loader and searched here, since dlopen searches the
// RUNPATH of the code that calls it, which under a sanitizer is the
// sanitizer's interceptor, not the program.
std::vector<std::string> ProgramSearchPath() {
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size{};
  if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
  *info = size;
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, info) != 0 ||
      dlinfo(program, RTLD_DI_SERINFO, info) != 0)
    return {};
  std::vector<std::string> folders;
  for (unsigned i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);
  return folders;
}

std::string FindModule(const std::string& program_name) {
  for (const std::string& folder : ProgramSearchPath()) {
    std::string path = folder + "/" + kSdlModuleFile;
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  throw Exception(program_name + ": cannot open a display: " + kSdlModuleFile +
                  " is not installed beside the program");
}

// The module is never unloaded: the display it returns runs its code until
// the program ends, and SDL leaves handlers behind it that expect it there.
void* OpenModule(const std::string& program_name) {
  void* module = dlopen(FindModule(program_name).c_str(), RTLD_NOW | RTLD_LOCAL);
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
