/*
 * Reads key codes through the compositor's keymap, or by fixed code when there is none. TakeKeymap
 * compiles the text and puts the result in keymap_ and state_; a null state_ is what switches the
 * other methods to the fallback. With a state, modifiers come from SetModifiers; without one, from
 * the flags that Pressed and Released keep up to date.
 */
#include "harbor/display/wayland/XkbKeyboard.h"

#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "harbor/core/Exceptions.h"
#include "harbor/display/common/KeySymbols.h"

namespace harbor {

namespace {

// wl_keyboard's codes are the kernel's; xkbcommon's are X's, 8 above.
constexpr std::uint32_t kEvdevOffset = 8;

// The keys the layer knows, where they are on any keyboard.
Key KeyOfCode(std::uint32_t code) {
  switch (code) {
    case KEY_ENTER:
    case KEY_KPENTER:
      return Key::Enter;
    case KEY_SPACE:
      return Key::Space;
    case KEY_ESC:
      return Key::Escape;
    case KEY_TAB:
      return Key::Tab;
    case KEY_LEFT:
      return Key::Left;
    case KEY_RIGHT:
      return Key::Right;
    case KEY_UP:
      return Key::Up;
    case KEY_DOWN:
      return Key::Down;
    case KEY_F4:
      return Key::F4;
    default:
      return Key::Other;
  }
}

// xkbcommon's first complaint about a keymap goes into the one line that
// tells of it, not onto stderr beside it.
void KeepComplaint(xkb_context* context, xkb_log_level, const char* format, va_list arguments) {
  auto* complaint = static_cast<std::string*>(xkb_context_get_user_data(context));
  // Later messages are dropped until TakeKeymap clears the string. One longer than 255 characters
  // is cut by vsnprintf.
  if (!complaint || !complaint->empty()) return;
  char text[256];
  std::vsnprintf(text, sizeof text, format, arguments);
  *complaint = text;
  while (!complaint->empty() && (complaint->back() == '\n' || complaint->back() == ' '))
    complaint->pop_back();
}

}  // namespace

XkbKeyboard::XkbKeyboard(std::string program)
    : program_(std::move(program)), context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {
  if (!context_) throw EOutOfMemory();
  // The context holds the address of complaint_, which is declared before context_ and so is
  // destroyed after it.
  xkb_context_set_user_data(context_.get(), &complaint_);
  xkb_context_set_log_fn(context_.get(), KeepComplaint);
}

// Takes over the caller's reference to the keymap. Null clears both, and so does a failure on a
// keymap that follows a good one: the old layout is not kept.
void XkbKeyboard::Use(xkb_keymap* keymap) {
  keymap_.reset(keymap);
  state_.reset(keymap ? xkb_state_new(keymap) : nullptr);
}

// The text should end in a zero byte that the size counts; not every
// sender counts it.
xkb_keymap* XkbKeyboard::Compile(int descriptor, std::uint32_t size) const {
  // An empty keymap is never mapped, since mmap refuses a length of zero. The mapping is private,
  // as newer versions of wl_seat require.
  void* text = size ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
  if (text == MAP_FAILED) return nullptr;
  const char* keymap = static_cast<const char*>(text);
  // strnlen stops at the zero byte or at size, whichever comes first, so text without a terminator
  // is not read past its end.
  xkb_keymap* compiled = xkb_keymap_new_from_buffer(context_.get(), keymap, strnlen(keymap, size),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  return compiled;
}

bool XkbKeyboard::TakeKeymap(int descriptor, std::uint32_t size) {
  complaint_.clear();
  Use(Compile(descriptor, size));
  close(descriptor);
  // The exchange runs only on a failure, so a good keymap does not use up the one message.
  if (!state_ && !std::exchange(told_of_failure_, true)) {
    const std::string why = complaint_.empty() ? "" : " (" + complaint_ + ")";
    std::fprintf(stderr,
                 "%s: the keymap the compositor sent cannot be read%s; keys are read by their "
                 "place on the keyboard\n",
                 program_.c_str(), why.c_str());
  }
  return state_ != nullptr;
}

void XkbKeyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                               std::uint32_t locked, std::uint32_t group) {
  // Wayland sends a single group, the layout in effect. It goes in as the locked layout, with the
  // depressed and latched ones left at 0.
  if (state_) xkb_state_update_mask(state_.get(), depressed, latched, locked, 0, 0, group);
}

bool XkbKeyboard::Shift() const {
  if (!state_) return shift_held_;
  // xkbcommon answers -1 for a modifier the keymap lacks, so only a result above zero counts as
  // held.
  return xkb_state_mod_name_is_active(state_.get(), XKB_MOD_NAME_SHIFT,
                                      XKB_STATE_MODS_EFFECTIVE) > 0;
}

bool XkbKeyboard::Alt() const {
  if (!state_) return alt_held_;
  return xkb_state_mod_name_is_active(state_.get(), XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) >
         0;
}

// Runs with a keymap too, so the flags are already current if a later keymap cannot be read.
void XkbKeyboard::HeldByCode(std::uint32_t code, bool held) {
  if (code == KEY_LEFTSHIFT || code == KEY_RIGHTSHIFT) shift_held_ = held;
  if (code == KEY_LEFTALT || code == KEY_RIGHTALT) alt_held_ = held;
}

DisplayEvent XkbKeyboard::Pressed(std::uint32_t code, WindowHandle window) {
  // Comes before Shift() and Alt() are asked, so that without a keymap the press of a Shift key
  // already carries Shift.
  HeldByCode(code, true);
  DisplayEvent event = DisplayEvent::For(EventKind::KeyDown, window);
  // Enter is 28 to the kernel and 36 to xkbcommon; KeyOfCode takes the kernel's number as it is.
  event.KeyCode = state_ ? KeyOfSymbol(xkb_state_key_get_one_sym(state_.get(), code + kEvdevOffset))
                         : KeyOfCode(code);
  event.Shift = Shift();
  event.Alt = Alt();
  return event;
}

void XkbKeyboard::Released(std::uint32_t code) { HeldByCode(code, false); }

}  // namespace harbor
