#pragma once

// The libraries that shape text and find where it may break, loaded when
// text is first laid out rather than with the program. Both programs
// measure their window font at start but shape nothing until a failure box
// shows, and mapping HarfBuzz (with GLib, Graphite and PCRE2 beneath it),
// libraqm and libunibreak costs a start-up a millisecond it has no use for.
// Only the types come from the headers; the functions come from the table.
#include <hb.h>
#include <linebreak.h>
#include <raqm.h>

namespace harbor {

struct ShapingLibraries {
  decltype(&::raqm_create) raqm_create = nullptr;
  decltype(&::raqm_destroy) raqm_destroy = nullptr;
  decltype(&::raqm_set_text_utf8) raqm_set_text_utf8 = nullptr;
  decltype(&::raqm_set_par_direction) raqm_set_par_direction = nullptr;
  decltype(&::raqm_set_language) raqm_set_language = nullptr;
  decltype(&::raqm_set_freetype_face_range) raqm_set_freetype_face_range = nullptr;
  decltype(&::raqm_set_freetype_load_flags) raqm_set_freetype_load_flags = nullptr;
  decltype(&::raqm_layout) raqm_layout = nullptr;
  decltype(&::raqm_get_glyphs) raqm_get_glyphs = nullptr;

  decltype(&::hb_unicode_funcs_get_default) hb_unicode_funcs_get_default = nullptr;
  decltype(&::hb_unicode_general_category) hb_unicode_general_category = nullptr;
  decltype(&::hb_unicode_script) hb_unicode_script = nullptr;

  decltype(&::set_linebreaks_utf8) set_linebreaks_utf8 = nullptr;

  // Loaded on the first call and kept for the process (libunibreak's
  // tables built then too); throws std::runtime_error naming the library
  // that cannot be loaded or the function it lacks.
  static const ShapingLibraries& Get();
};

}  // namespace harbor
