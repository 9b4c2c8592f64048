/*
 * Turns the server's key, button and pointer events into the layer's DisplayEvent. A shared helper
 * fills in the window and the modifiers, and the methods add the key, the button or the position.
 * Keys are looked up in a symbol table held for the object's lifetime, so a mapping change has to
 * go through Remap before later presses are translated by the new layout.
 */
#include "harbor/display/xcb/XcbInput.h"

#include "harbor/core/Exceptions.h"
#include "harbor/display/common/KeySymbols.h"

namespace harbor {

namespace {

DisplayEvent For(EventKind kind, xcb_window_t window, std::uint16_t state) {
  DisplayEvent event;
  event.Kind = kind;
  event.Window = window;
  // The server gives the modifiers as they stood just before the event, so the press of Shift
  // itself comes with Shift false.
  event.Shift = (state & XCB_MOD_MASK_SHIFT) != 0;
  event.Alt = (state & XCB_MOD_MASK_1) != 0;
  return event;
}

}  // namespace

XcbInput::XcbInput(xcb_connection_t* connection) : symbols_(xcb_key_symbols_alloc(connection)) {
  if (!symbols_) throw EOutOfMemory();
}

XcbInput::~XcbInput() { xcb_key_symbols_free(symbols_); }

DisplayEvent XcbInput::Key(const xcb_key_press_event_t& press) {
  DisplayEvent event = For(EventKind::KeyDown, press.event, press.state);
  // Column 0 is the symbol without modifiers: a and Shift+a look up the same one and differ only
  // in event.Shift.
  event.KeyCode = KeyOfSymbol(xcb_key_symbols_get_keysym(symbols_, press.detail, 0));
  return event;
}

std::optional<DisplayEvent> XcbInput::Button(const xcb_button_press_event_t& button,
                                             bool pressed) const {
  DisplayEvent event = For(pressed ? EventKind::MouseDown : EventKind::MouseUp, button.event,
                           button.state);
  event.X = button.event_x;
  event.Y = button.event_y;
  switch (button.detail) {
    case 1: event.Button = MouseButton::Left; return event;
    case 2: event.Button = MouseButton::Middle; return event;
    case 3: event.Button = MouseButton::Right; return event;
    default: break;
  }
  // The wheel comes as a press and a release of buttons 4 (away from the
  // user), 5 (towards), 6 (left) and 7 (right), one of each a notch.
  if (!pressed || button.detail < 4 || button.detail > 7) return std::nullopt;
  event.Kind = EventKind::Wheel;
  event.WheelY = button.detail == 4 ? 1 : button.detail == 5 ? -1 : 0;
  event.WheelX = button.detail == 7 ? 1 : button.detail == 6 ? -1 : 0;
  return event;
}

DisplayEvent XcbInput::Motion(const xcb_motion_notify_event_t& motion) const {
  DisplayEvent event = For(EventKind::MouseMove, motion.event, motion.state);
  event.X = motion.event_x;
  event.Y = motion.event_y;
  return event;
}

void XcbInput::Remap(xcb_mapping_notify_event_t& mapping) {
  xcb_refresh_keyboard_mapping(symbols_, &mapping);
}

}  // namespace harbor
