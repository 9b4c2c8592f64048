#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <optional>

#include "harbor/display/Display.h"

namespace harbor {

// What the keyboard and the mouse mean to the layer, from the server's
// events: keys by their symbol in the keyboard's current layout, the wheel
// as the buttons 4 to 7 it comes as, Alt as the first modifier.
class XcbInput {
 public:
  explicit XcbInput(xcb_connection_t* connection);
  ~XcbInput();
  XcbInput(const XcbInput&) = delete;
  XcbInput& operator=(const XcbInput&) = delete;

  DisplayEvent Key(const xcb_key_press_event_t& press);
  // A press or release of a button the layer knows; nothing for others and
  // for the wheel's releases.
  std::optional<DisplayEvent> Button(const xcb_button_press_event_t& button, bool pressed) const;
  DisplayEvent Motion(const xcb_motion_notify_event_t& motion) const;
  // The keyboard's layout changed.
  void Remap(xcb_mapping_notify_event_t& mapping);

 private:
  xcb_key_symbols_t* symbols_;
};

}  // namespace harbor
