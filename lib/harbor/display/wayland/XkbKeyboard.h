#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>
#include <string>

#include "harbor/display/Display.h"

namespace harbor {

// What the keys of a Wayland seat mean: the keymap the compositor sends,
// and the state of its modifiers, through xkbcommon. Keys are named by
// their symbol in the current layout, as on X11.
//
// Without a keymap (none came yet, or the one that came cannot be
// compiled) the keys the layer knows are read by their place on the
// keyboard, their evdev codes, and Shift and Alt by whether their keys are
// held: the failure box still closes with Enter, Escape or Alt+F4.
class XkbKeyboard {
 public:
  // program signs the line that tells of a keymap that cannot be used.
  explicit XkbKeyboard(std::string program);

  // Takes the keymap the compositor sent as text in shared memory (the
  // xkb_v1 format). Whether it could be read; the descriptor is closed
  // either way. The first keymap that cannot be read is told of on stderr,
  // once.
  bool TakeKeymap(int descriptor, std::uint32_t size);

  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);
  // The key pressed or let go, by its evdev code as wl_keyboard.key gives
  // it; a press is the event with the key and the modifiers held.
  DisplayEvent Pressed(std::uint32_t code, WindowHandle window);
  void Released(std::uint32_t code);
  bool Shift() const;
  bool Alt() const;

 private:
  template <auto Free>
  struct Deleter {
    template <class T>
    void operator()(T* p) const { Free(p); }
  };
  xkb_keymap* Compile(int descriptor, std::uint32_t size) const;
  void Use(xkb_keymap* keymap);
  void HeldByCode(std::uint32_t code, bool held);

  std::string program_;
  bool told_of_failure_ = false;
  std::string complaint_;  // xkbcommon's first about the last keymap
  // Without a keymap: the modifier keys held, by their codes.
  bool shift_held_ = false;
  bool alt_held_ = false;
  std::unique_ptr<xkb_context, Deleter<xkb_context_unref>> context_;
  std::unique_ptr<xkb_keymap, Deleter<xkb_keymap_unref>> keymap_;
  std::unique_ptr<xkb_state, Deleter<xkb_state_unref>> state_;
};

}  // namespace harbor
