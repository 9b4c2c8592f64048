#include "harbor/display/wayland/WaylandSeat.h"

#include <linux/input-event-codes.h>
#include <unistd.h>

#include <cmath>

#include "harbor/display/wayland/WaylandConnection.h"

namespace harbor {

namespace {

// How far a wheel without notches scrolls for one notch of ours: what
// libinput reports for one click of a wheel.
constexpr double kUnitsPerNotch = 10.0;

std::optional<MouseButton> ButtonOf(std::uint32_t code) {
  switch (code) {
    case BTN_LEFT: return MouseButton::Left;
    case BTN_MIDDLE: return MouseButton::Middle;
    case BTN_RIGHT: return MouseButton::Right;
    default: return std::nullopt;
  }
}

// A device the seat lost: let go, in the way its version allows.
void Release(wl_pointer* pointer) {
  if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
    wl_pointer_release(pointer);
  else
    wl_pointer_destroy(pointer);
}

void Release(wl_keyboard* keyboard) {
  if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
    wl_keyboard_release(keyboard);
  else
    wl_keyboard_destroy(keyboard);
}

// Whole notches out of a distance, keeping the rest for later.
int TakeNotches(double& distance) {
  const double notches = std::trunc(distance / kUnitsPerNotch);
  distance -= notches * kUnitsPerNotch;
  return int(notches);
}

}  // namespace

struct WaylandSeat::Listeners {
  static WaylandSeat& Of(void* data) { return *static_cast<WaylandSeat*>(data); }

  // The pointer coming over the window is a move to where it came, as on
  // X11: the compositor sends no motion to the place it entered at, and a
  // button pressed before the pointer moves again is pressed there.
  static void Enter(void* data, wl_pointer* pointer, std::uint32_t serial, wl_surface* surface,
                    wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = Of(data);
    seat.pointer_window_ = seat.target_.WindowOf(surface);
    if (!seat.pointer_window_) return;
    seat.cursor_.Show(pointer, serial);
    seat.MovedTo(x, y);
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    Of(data).pointer_window_.reset();
  }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = Of(data);
    if (seat.pointer_window_) seat.MovedTo(x, y);
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t code,
                     std::uint32_t state) {
    WaylandSeat& seat = Of(data);
    const std::optional<MouseButton> button = ButtonOf(code);
    if (!seat.pointer_window_ || !button) return;
    DisplayEvent event = seat.AtPointer(state == WL_POINTER_BUTTON_STATE_PRESSED
                                            ? EventKind::MouseDown
                                            : EventKind::MouseUp);
    event.Button = *button;
    seat.target_.Post(event);
  }
  static void Axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
    WaylandSeat& seat = Of(data);
    (axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? seat.distance_y_ : seat.distance_x_) +=
        wl_fixed_to_double(value);
    // Before wl_pointer 5 there are no frames: each event stands alone.
    if (wl_pointer_get_version(seat.pointer_) < WL_POINTER_FRAME_SINCE_VERSION) Frame(data, nullptr);
  }
  // A wheel with notches counts them; its distance then says nothing more.
  static void AxisDiscrete(void* data, wl_pointer*, std::uint32_t axis, std::int32_t notches) {
    WaylandSeat& seat = Of(data);
    (axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? seat.notches_y_ : seat.notches_x_) += notches;
  }
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  // Bound at version 5, the pointer counts notches in AxisDiscrete.
  static void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  // Wayland's vertical axis grows towards the user, the layer's away.
  static void Frame(void* data, wl_pointer*) {
    WaylandSeat& seat = Of(data);
    int x = seat.notches_x_;
    int y = seat.notches_y_;
    if (x == 0) x = TakeNotches(seat.distance_x_);
    if (y == 0) y = TakeNotches(seat.distance_y_);
    if (seat.notches_x_ || seat.notches_y_) seat.distance_x_ = seat.distance_y_ = 0;
    seat.notches_x_ = seat.notches_y_ = 0;
    if (!seat.pointer_window_ || (x == 0 && y == 0)) return;
    DisplayEvent event = seat.AtPointer(EventKind::Wheel);
    event.WheelX = x;
    event.WheelY = -y;
    seat.target_.Post(event);
  }

  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                     std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
      Of(data).keys_.TakeKeymap(fd, size);
    else
      close(fd);
  }
  static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                            wl_array*) {
    WaylandSeat& seat = Of(data);
    seat.keyboard_window_ = seat.target_.WindowOf(surface);
  }
  static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    Of(data).keyboard_window_.reset();
  }
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t code,
                  std::uint32_t state) {
    WaylandSeat& seat = Of(data);
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
      seat.keys_.Released(code);
      return;
    }
    const DisplayEvent pressed = seat.keys_.Pressed(code, seat.keyboard_window_.value_or(0));
    if (seat.keyboard_window_) seat.target_.Post(pressed);
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                        std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    Of(data).keys_.SetModifiers(depressed, latched, locked, group);
  }
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

  static constexpr wl_pointer_listener kPointer{Enter, Leave, Motion, Button, Axis,
                                                Frame, AxisSource, AxisStop, AxisDiscrete,
                                                AxisValue120};
  static constexpr wl_keyboard_listener kKeyboard{Keymap, KeyboardEnter, KeyboardLeave, Key,
                                                  Modifiers, RepeatInfo};
};

WaylandSeat::WaylandSeat(WaylandConnection& connection, InputTarget& target,
                         const std::string& program)
    : connection_(connection),
      target_(target),
      scale_(connection.Scale()),
      cursor_(connection.Compositor(), connection.Shm(), connection.Scale()),
      keys_(program) {
  Capabilities(connection_.SeatCapabilities());
  connection_.OnSeatChanged = [this](std::uint32_t capabilities) { Capabilities(capabilities); };
}

WaylandSeat::~WaylandSeat() {
  connection_.OnSeatChanged = nullptr;
  Capabilities(0);
}

void WaylandSeat::Capabilities(std::uint32_t capabilities) {
  wl_seat* seat = connection_.Seat();
  const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  if (pointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer_, &Listeners::kPointer, this);
  } else if (!pointer && pointer_) {
    Release(pointer_);
    pointer_ = nullptr;
    pointer_window_.reset();
  }
  if (keyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keyboard_, &Listeners::kKeyboard, this);
  } else if (!keyboard && keyboard_) {
    Release(keyboard_);
    keyboard_ = nullptr;
    keyboard_window_.reset();
  }
}

// A place in the compositor's units, which may fall between two of them,
// is the output pixel it falls in.
void WaylandSeat::MovedTo(wl_fixed_t x, wl_fixed_t y) {
  pointer_x_ = int(std::floor(wl_fixed_to_double(x) * scale_));
  pointer_y_ = int(std::floor(wl_fixed_to_double(y) * scale_));
  target_.Post(AtPointer(EventKind::MouseMove));
}

DisplayEvent WaylandSeat::AtPointer(EventKind kind) const {
  DisplayEvent event = DisplayEvent::For(kind, *pointer_window_);
  event.X = pointer_x_;
  event.Y = pointer_y_;
  event.Shift = keys_.Shift();
  event.Alt = keys_.Alt();
  return event;
}

}  // namespace harbor
