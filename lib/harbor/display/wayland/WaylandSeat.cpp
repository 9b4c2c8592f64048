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
    case BTN_LEFT:
      return MouseButton::Left;
    case BTN_MIDDLE:
      return MouseButton::Middle;
    case BTN_RIGHT:
      return MouseButton::Right;
    default:
      return std::nullopt;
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

// Each listener is named after its interface and event, as the protocol
// names them.
struct WaylandSeat::Listeners {
  static WaylandSeat& Of(void* data) { return *static_cast<WaylandSeat*>(data); }

  // The pointer coming over the window is a move to where it came, as on
  // X11: the compositor sends no motion to the place it entered at, and a
  // button pressed before the pointer moves again is pressed there.
  static void wl_pointer_enter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                               wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = Of(data);
    seat.pointer_window_ = seat.target_.WindowOf(surface);
    seat.frame_window_ = seat.pointer_window_ ? std::nullopt : seat.target_.FrameOwner(surface);
    seat.frame_place_ = {int(std::floor(wl_fixed_to_double(x))),
                         int(std::floor(wl_fixed_to_double(y)))};
    if (!seat.pointer_window_ && !seat.frame_window_) return;
    seat.pointer_entered_ = serial;
    seat.ShowCursor();
    if (seat.pointer_window_) seat.MovedTo(x, y);
  }
  static void wl_pointer_leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    Of(data).pointer_window_.reset();
    Of(data).frame_window_.reset();
  }
  static void wl_pointer_motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x,
                                wl_fixed_t y) {
    WaylandSeat& seat = Of(data);
    if (seat.pointer_window_) seat.MovedTo(x, y);
    seat.frame_place_ = {int(std::floor(wl_fixed_to_double(x))),
                         int(std::floor(wl_fixed_to_double(y)))};
  }
  // A press on a frame of ours is the frame's: it may move the window,
  // which the compositor does only for the serial of that press.
  static void wl_pointer_button(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                                std::uint32_t code, std::uint32_t state) {
    WaylandSeat& seat = Of(data);
    const std::optional<MouseButton> button = ButtonOf(code);
    if (seat.frame_window_ && button == MouseButton::Left &&
        state == WL_POINTER_BUTTON_STATE_PRESSED)
      seat.target_.FramePressed(*seat.frame_window_, seat.frame_place_, serial);
    if (!seat.pointer_window_ || !button) return;
    DisplayEvent event = seat.AtPointer(
        state == WL_POINTER_BUTTON_STATE_PRESSED ? EventKind::MouseDown : EventKind::MouseUp);
    event.Button = *button;
    seat.target_.Post(event);
  }
  static void wl_pointer_axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis,
                              wl_fixed_t value) {
    WaylandSeat& seat = Of(data);
    (axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? seat.distance_y_ : seat.distance_x_) +=
        wl_fixed_to_double(value);
    // Before wl_pointer 5 there are no frames: each event stands alone.
    if (wl_pointer_get_version(seat.pointer_) < WL_POINTER_FRAME_SINCE_VERSION)
      wl_pointer_frame(data, nullptr);
  }
  // A wheel with notches counts them; its distance then says nothing more.
  static void wl_pointer_axis_discrete(void* data, wl_pointer*, std::uint32_t axis,
                                       std::int32_t notches) {
    WaylandSeat& seat = Of(data);
    (axis == WL_POINTER_AXIS_VERTICAL_SCROLL ? seat.notches_y_ : seat.notches_x_) += notches;
  }
  static void wl_pointer_axis_source(void*, wl_pointer*, std::uint32_t) {}
  static void wl_pointer_axis_stop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  // Bound at version 5, the pointer counts notches in
  // wl_pointer.axis_discrete.
  static void wl_pointer_axis_value120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  // Wayland's vertical axis grows towards the user, the layer's away.
  static void wl_pointer_frame(void* data, wl_pointer*) {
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

  static void wl_keyboard_keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                                 std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
      Of(data).keys_.TakeKeymap(fd, size);
    else
      close(fd);
  }
  static void wl_keyboard_enter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface,
                                wl_array*) {
    WaylandSeat& seat = Of(data);
    seat.keyboard_window_ = seat.target_.WindowOf(surface);
  }
  static void wl_keyboard_leave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
    Of(data).keyboard_window_.reset();
  }
  static void wl_keyboard_key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t,
                              std::uint32_t code, std::uint32_t state) {
    WaylandSeat& seat = Of(data);
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
      seat.keys_.Released(code);
      return;
    }
    const DisplayEvent pressed = seat.keys_.Pressed(code, seat.keyboard_window_.value_or(0));
    if (seat.keyboard_window_) seat.target_.Post(pressed);
  }
  static void wl_keyboard_modifiers(void* data, wl_keyboard*, std::uint32_t,
                                    std::uint32_t depressed, std::uint32_t latched,
                                    std::uint32_t locked, std::uint32_t group) {
    Of(data).keys_.SetModifiers(depressed, latched, locked, group);
  }
  static void wl_keyboard_repeat_info(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

  static constexpr wl_pointer_listener kPointer{wl_pointer_enter,         wl_pointer_leave,
                                                wl_pointer_motion,        wl_pointer_button,
                                                wl_pointer_axis,          wl_pointer_frame,
                                                wl_pointer_axis_source,   wl_pointer_axis_stop,
                                                wl_pointer_axis_discrete, wl_pointer_axis_value120};
  static constexpr wl_keyboard_listener kKeyboard{wl_keyboard_keymap,    wl_keyboard_enter,
                                                  wl_keyboard_leave,     wl_keyboard_key,
                                                  wl_keyboard_modifiers, wl_keyboard_repeat_info};
};

WaylandSeat::WaylandSeat(WaylandConnection& connection, InputTarget& target,
                         const std::string& program)
    : connection_(connection),
      target_(target),
      cursor_(connection.Compositor(), connection.Shm()),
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
    frame_window_.reset();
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
// is the unit it falls in.
void WaylandSeat::MovedTo(wl_fixed_t x, wl_fixed_t y) {
  pointer_x_ = int(std::floor(wl_fixed_to_double(x)));
  pointer_y_ = int(std::floor(wl_fixed_to_double(y)));
  target_.Post(AtPointer(EventKind::MouseMove));
}

// An arrow of a whole scale, the nearest above a fractional one: the
// compositor shrinks it a little rather than blowing it up.
void WaylandSeat::ShowCursor() {
  const double scale = target_.ScaleOf(pointer_window_ ? *pointer_window_ : *frame_window_).Factor();
  cursor_.Show(pointer_, pointer_entered_, int(std::ceil(scale)));
}

void WaylandSeat::Rescaled(WindowHandle window) {
  if (pointer_ && (pointer_window_ == window || frame_window_ == window)) ShowCursor();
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
