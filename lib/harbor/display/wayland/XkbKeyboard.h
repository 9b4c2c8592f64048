#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>

#include "harbor/display/Display.h"

namespace harbor {

// What the keys of a Wayland seat mean: the keymap the compositor sends,
// and the state of its modifiers, through xkbcommon. Keys are named by
// their symbol in the current layout, as on X11.
class XkbKeyboard {
 public:
  XkbKeyboard();

  // Takes the keymap the compositor sent as text in shared memory (the
  // xkb_v1 format). Whether it could be read; the descriptor is closed
  // either way.
  bool TakeKeymap(int descriptor, std::uint32_t size);
  // A keymap from the names of its rules, model, layout, variant and
  // options, as the system's defaults fill them in.
  bool UseNames(const xkb_rule_names& names);

  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // The key pressed, by its evdev code as wl_keyboard.key gives it, and
  // the modifiers held.
  DisplayEvent Pressed(std::uint32_t code, WindowHandle window) const;
  bool Shift() const;
  bool Alt() const;

 private:
  template <auto Free>
  struct Deleter {
    template <class T>
    void operator()(T* p) const { Free(p); }
  };
  void Use(xkb_keymap* keymap);

  std::unique_ptr<xkb_context, Deleter<xkb_context_unref>> context_;
  std::unique_ptr<xkb_keymap, Deleter<xkb_keymap_unref>> keymap_;
  std::unique_ptr<xkb_state, Deleter<xkb_state_unref>> state_;
};

}  // namespace harbor
