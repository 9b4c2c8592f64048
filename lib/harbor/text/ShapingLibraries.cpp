/*
 * Opens three shared libraries, looks up their functions by name and gathers the pointers in one
 * table that later calls share. A failed load or lookup throws before the table is stored, so no
 * caller gets one partly filled.
 */
#include "harbor/text/ShapingLibraries.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace harbor {

namespace {

// A library of the package's Depends, by its soname; never closed, as the
// faces shaped with it live as long as the process.
class Library {
 public:
  // RTLD_NOW binds the library's own undefined functions here, so a missing one throws below
  // instead of ending the process at a later call.
  explicit Library(const char* soname)
      : soname_(soname), handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error(std::string("cannot load ") + soname + ": " + dlerror());
  }

  template <typename Function>
  void Resolve(Function& function, const char* name) const {
    // The cast is unchecked: name must be the function whose type the pointer was declared with.
    function = reinterpret_cast<Function>(dlsym(handle_, name));
    if (!function) throw std::runtime_error(std::string(soname_) + " has no " + name);
  }

 private:
  const char* soname_;
  void* handle_;
};

ShapingLibraries Load() {
  ShapingLibraries loaded;
  const Library raqm("libraqm.so.0");
  raqm.Resolve(loaded.raqm_create, "raqm_create");
  raqm.Resolve(loaded.raqm_destroy, "raqm_destroy");
  raqm.Resolve(loaded.raqm_set_text_utf8, "raqm_set_text_utf8");
  raqm.Resolve(loaded.raqm_set_par_direction, "raqm_set_par_direction");
  raqm.Resolve(loaded.raqm_set_language, "raqm_set_language");
  raqm.Resolve(loaded.raqm_set_freetype_face_range, "raqm_set_freetype_face_range");
  raqm.Resolve(loaded.raqm_set_freetype_load_flags, "raqm_set_freetype_load_flags");
  raqm.Resolve(loaded.raqm_layout, "raqm_layout");
  raqm.Resolve(loaded.raqm_get_glyphs, "raqm_get_glyphs");

  const Library harfbuzz("libharfbuzz.so.0");
  harfbuzz.Resolve(loaded.hb_unicode_funcs_get_default, "hb_unicode_funcs_get_default");
  harfbuzz.Resolve(loaded.hb_unicode_general_category, "hb_unicode_general_category");
  harfbuzz.Resolve(loaded.hb_unicode_script, "hb_unicode_script");

  const Library unibreak("libunibreak.so.1");
  decltype(&::init_linebreak) init_linebreak = nullptr;
  unibreak.Resolve(init_linebreak, "init_linebreak");
  unibreak.Resolve(loaded.set_linebreaks_utf8, "set_linebreaks_utf8");
  // Must run before set_linebreaks_utf8 is used, hence before the table is handed out.
  init_linebreak();
  return loaded;
}

}  // namespace

const ShapingLibraries& ShapingLibraries::Get() {
  // Concurrent first calls wait for one Load; if it throws, the next call tries again.
  static const ShapingLibraries libraries = Load();
  return libraries;
}

}  // namespace harbor
