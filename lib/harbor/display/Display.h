#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/PixelScale.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

using TimePoint = std::chrono::steady_clock::time_point;
using Milliseconds = std::chrono::milliseconds;

// A window as the display knows it; 0 is no window.
using WindowHandle = std::uint32_t;

enum class ShowState { Normal, Maximized, Minimized };

struct WindowParams {
  std::string Caption;        // UTF-8
  TRect Outer;                // the described place on the screen and outer size
  bool Sizeable = true;
  WindowHandle Owner = 0;     // a box names the window it belongs to
  const TBitmap* Icon = nullptr;
  std::string ClassName;      // the program's name, for the window manager

  // A window shows the icon its program gives it (read only while the
  // window is made), or none when Icon is null or empty: the display has no
  // icon of its own to fall back on.
  bool HasIcon() const { return Icon && !Icon->Empty(); }
};

// The window manager's frame around a client area; all 0 without one.
struct FrameExtents {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend constexpr bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

enum class EventKind {
  Activated,    // the window got the input focus
  Deactivated,  // it lost it
  Shown,        // the window came onto the screen: first shown, or back from an icon
  CloseRequested,
  Resized,      // Width, Height: the new client size
  Exposed,      // the whole client area must be presented again
  Rescaled,     // the window is shown at another scale now (Display::Scale)
  Minimized,
  Restored,
  Maximized,
  MouseDown,    // X, Y in client pixels; Button
  MouseUp,
  MouseMove,
  Wheel,        // WheelX, WheelY in notches (positive: right, away from the user); Shift
  KeyDown,      // Key
  Quit,         // the session ends (log-off, a signal): leave the loop without closing
  DisplayLost,  // the display can no longer be used (its connection is gone, or its
                // server refuses to show our pixels); it has said why on stderr
};

enum class MouseButton { Left, Middle, Right };
enum class Key { Other, Enter, Space, Escape, Tab, Left, Right, Up, Down, F4 };

struct DisplayEvent {
  EventKind Kind = EventKind::Exposed;
  WindowHandle Window = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  MouseButton Button = MouseButton::Left;
  int WheelX = 0;
  int WheelY = 0;
  bool Shift = false;
  bool Alt = false;
  Key KeyCode = Key::Other;

  // An event that says no more than its kind and its window.
  static DisplayEvent For(EventKind kind, WindowHandle window) {
    return {.Kind = kind, .Window = window};
  }
};

// How long a wait for the next event may last, and what it may leave for
// later.
struct WaitFor {
  // When the loop's next timer is due; without one, the wait lasts until an
  // event comes.
  std::optional<TimePoint> Deadline;
  // Whether the display may sleep until the deadline through whatever its
  // server sends, and read it then, before it returns (ConnectionWait
  // says how and why). The loop allows it where its timers wake it again
  // before a user could notice an event waiting. A session signal ends the
  // wait at once all the same.
  bool SleepThroughTraffic = false;
};

// Everything the windowing layer needs of a screen. The real display and the
// headless one implement it; nothing above it knows which one runs.
//
// Places and sizes (of windows, their frames, the screen, the pointer) are
// in the units of the windows' layout; the pixels a window presents are
// the device's, Scale(window) of them a unit each way. On X11 the two are
// one; on Wayland a unit is a logical pixel, shown at the output's scale,
// so that a window keeps its size on every output and is drawn sharp.
//
// Windows are created hidden. Showing one never waits for the window
// manager, which may keep it as an icon or on another workspace for as long
// as the user likes: the display reports Shown once the window is on the
// screen. It reports activation itself: from the window manager's focus,
// or, where nothing gives focus, when a window is shown. Client pixels
// belong to the layer: it presents the rectangles it changed, and presents
// everything again after an Exposed event.
class Display {
 public:
  virtual ~Display() = default;

  virtual WindowHandle CreateWindow(const WindowParams& params) = 0;
  virtual void DestroyWindow(WindowHandle window) = 0;
  virtual void ShowWindow(WindowHandle window, ShowState state) = 0;
  virtual void HideWindow(WindowHandle window) = 0;
  virtual void SetCaption(WindowHandle window, const std::string& caption) = 0;
  // Moves the window's outer top-left corner to (x, y) on the screen.
  virtual void MoveWindow(WindowHandle window, int x, int y) = 0;
  virtual void FocusWindow(WindowHandle window) = 0;

  virtual TSize ClientSize(WindowHandle window) = 0;
  virtual FrameExtents Frame(WindowHandle window) = 0;
  // The screen's usable area, for placing boxes over their owners.
  virtual TRect ScreenRect() = 0;
  // Where a window's frame is on the screen, where the display can tell.
  virtual std::optional<TRect> OuterRect(WindowHandle) { return std::nullopt; }

  // How many device pixels a unit of the window is. The first a window has
  // is the display's best guess; a change is reported as Rescaled.
  virtual PixelScale Scale(WindowHandle) { return {}; }

  // Shows the given rectangles of the window's client pixels, in device
  // pixels. client has the window's client size as the layer last saw it,
  // at its scale (PixelScale::Device).
  virtual void Present(WindowHandle window, const TBitmap& client,
                       std::span<const TRect> changed) = 0;

  // The next event, waiting for one at most until the deadline. Returns
  // nothing when the deadline has come.
  virtual std::optional<DisplayEvent> WaitEvent(const WaitFor& wait) = 0;

  virtual TimePoint Now() = 0;
  // What the layout takes a unit to be: the design's 96 pixels to the inch,
  // or the X server's setting of its screen's resolution.
  virtual int PixelsPerInch() = 0;
};

}  // namespace harbor
