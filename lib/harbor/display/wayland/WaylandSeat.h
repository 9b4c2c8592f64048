#pragma once

#include <wayland-client.h>

#include <memory>
#include <optional>
#include <string>

#include "harbor/display/Display.h"
#include "harbor/display/wayland/WaylandCursor.h"
#include "harbor/display/wayland/XkbKeyboard.h"

namespace harbor {

class WaylandConnection;

// Where the seat's input goes: the window behind a surface, where it is one
// of ours (the frame libdecor draws is not), its scale, the events it
// makes, and the frames we draw ourselves.
class InputTarget {
 public:
  virtual std::optional<WindowHandle> WindowOf(wl_surface* surface) const = 0;
  virtual PixelScale ScaleOf(WindowHandle window) const = 0;
  virtual void Post(const DisplayEvent& event) = 0;
  // The window whose frame of ours surface is part of, and the press on it.
  virtual std::optional<WindowHandle> FrameOwner(wl_surface* surface) const = 0;
  virtual void FramePressed(WindowHandle window, TPoint place, std::uint32_t serial) = 0;

 protected:
  ~InputTarget() = default;
};

// The user's pointer and keyboard (wl_seat), in the layer's terms: places
// in units, the buttons and the wheel's notches, keys by their symbol with
// Shift and Alt. The seat may gain and lose either as devices come and go.
class WaylandSeat {
 public:
  // program signs what the seat has to tell on stderr.
  WaylandSeat(WaylandConnection& connection, InputTarget& target, const std::string& program);
  ~WaylandSeat();
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;

  bool HasKeyboard() const { return keyboard_ != nullptr; }
  // The window is drawn at another scale now: so is the arrow over it.
  void Rescaled(WindowHandle window);

 private:
  struct Listeners;
  void Capabilities(std::uint32_t capabilities);
  void MovedTo(wl_fixed_t x, wl_fixed_t y);
  void ShowCursor();
  DisplayEvent AtPointer(EventKind kind) const;

  WaylandConnection& connection_;
  InputTarget& target_;
  WaylandCursor cursor_;
  XkbKeyboard keys_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  std::optional<WindowHandle> pointer_window_;
  std::optional<WindowHandle> frame_window_;  // whose frame of ours the pointer is over
  TPoint frame_place_;                        // in units of that frame's surface
  std::uint32_t pointer_entered_ = 0;  // the serial of its wl_pointer.enter
  std::optional<WindowHandle> keyboard_window_;
  int pointer_x_ = 0;  // in units
  int pointer_y_ = 0;
  // The wheel's notches since the pointer's last frame; the distance it
  // moved where it has no notches (a touchpad), in the compositor's units.
  int notches_x_ = 0;
  int notches_y_ = 0;
  double distance_x_ = 0;
  double distance_y_ = 0;
};

}  // namespace harbor
