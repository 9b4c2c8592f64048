/*
 * Turns key codes into key events using a compiled keymap and a modifier state that are always
 * replaced together. Until a keymap has been taken, modifiers read as not held and updates to them
 * are ignored.
 */
#include "harbor/display/wayland/XkbKeyboard.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "harbor/core/Exceptions.h"
#include "harbor/display/common/KeySymbols.h"

namespace harbor {

namespace {

// wl_keyboard's codes are the kernel's; xkbcommon's are X's, 8 above.
constexpr std::uint32_t kEvdevOffset = 8;

}  // namespace

XkbKeyboard::XkbKeyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (!context_) throw EOutOfMemory();
}

void XkbKeyboard::Use(xkb_keymap* keymap) {
  // A null keymap, from text that did not compile, clears both members, so the earlier keymap is
  // lost as well.
  keymap_.reset(keymap);
  state_.reset(keymap ? xkb_state_new(keymap) : nullptr);
}

// The text should end in a zero byte that the size counts; not every
// sender counts it.
bool XkbKeyboard::TakeKeymap(int descriptor, std::uint32_t size) {
  // An empty keymap counts as a failed mapping, since mmap refuses a length of zero. Either
  // failure returns before Use and keeps the earlier keymap.
  void* text = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
  // The mapping stays valid once its descriptor is closed.
  close(descriptor);
  if (text == MAP_FAILED) return false;
  const char* keymap = static_cast<const char*>(text);
  Use(xkb_keymap_new_from_buffer(context_.get(), keymap, strnlen(keymap, size),
                                 XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
  munmap(text, size);
  return state_ != nullptr;
}

bool XkbKeyboard::UseNames(const xkb_rule_names& names) {
  Use(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
  return state_ != nullptr;
}

void XkbKeyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                               std::uint32_t locked, std::uint32_t group) {
  // Wayland sends one layout group, already the effective one, so it goes in as the locked layout
  // with the other two at 0.
  if (state_) xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
}

bool XkbKeyboard::Shift() const {
  // The call gives -1 when the keymap has no such modifier, so the test is for more than 0.
  return state_ && xkb_state_mod_name_is_active(state_.get(), XKB_MOD_NAME_SHIFT,
                                                XKB_STATE_MODS_EFFECTIVE) > 0;
}

bool XkbKeyboard::Alt() const {
  return state_ && xkb_state_mod_name_is_active(state_.get(), XKB_MOD_NAME_ALT,
                                                XKB_STATE_MODS_EFFECTIVE) > 0;
}

DisplayEvent XkbKeyboard::Pressed(std::uint32_t code, WindowHandle window) const {
  DisplayEvent event = DisplayEvent::For(EventKind::KeyDown, window);
  // Code 30 is looked up as 38. Without a state, KeyCode stays as For left it.
  if (state_)
    event.KeyCode = KeyOfSymbol(xkb_state_key_get_one_sym(state_.get(), code + kEvdevOffset));
  event.Shift = Shift();
  event.Alt = Alt();
  return event;
}

}  // namespace harbor
