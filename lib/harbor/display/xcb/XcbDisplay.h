#pragma once

#include <xcb/xcb.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "harbor/core/Exceptions.h"
#include "harbor/display/Display.h"
#include "harbor/display/xcb/SessionSignals.h"
#include "harbor/display/xcb/XcbConnection.h"
#include "harbor/display/xcb/XcbImage.h"
#include "harbor/display/xcb/XcbInput.h"
#include "harbor/display/xcb/XcbProperties.h"

namespace harbor {

// The X display spoken to directly, through xcb: one connection, no round
// trip in a tick, the changed rectangles sent from memory shared with the
// server. A tick of an animation costs one wake-up for the timer and one
// request per rectangle; every few ticks the server says it has read them.
//
// A window is created with its client area as large as the described outer
// size and its frame's corner at the described place. When the window is on
// the screen in its normal state (shown, or later brought up from an icon
// or back from maximised), the client area shrinks by the window manager's
// frame so that frame and client together keep the described outer size;
// the layer learns this as Resized. Showing a window never waits for the
// window manager. Without a window manager there is no frame, and showing a
// window gives it the focus.
//
// Destroying, hiding or focusing a window that no longer exists does
// nothing, so that teardown in any order is safe; anything else asked of
// such a window throws Exception.
class XcbDisplay final : public Display {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>", and
  // Unsupported where the server's screen is not 24-bit true colour in
  // 32-bit pixels, the one the layer's pixels are sent as.
  explicit XcbDisplay(const std::string& program);
  ~XcbDisplay() override;

  struct Unsupported : Exception {
    using Exception::Exception;
  };

  WindowHandle CreateWindow(const WindowParams& params) override;
  void DestroyWindow(WindowHandle window) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  void HideWindow(WindowHandle window) override;
  void SetCaption(WindowHandle window, const std::string& caption) override;
  void MoveWindow(WindowHandle window, int x, int y) override;
  void FocusWindow(WindowHandle window) override;

  TSize ClientSize(WindowHandle window) override;
  FrameExtents Frame(WindowHandle window) override;
  TRect ScreenRect() override;
  std::optional<TRect> OuterRect(WindowHandle window) override;

  void Present(WindowHandle window, const TBitmap& client,
               std::span<const TRect> changed) override;
  std::optional<DisplayEvent> WaitEvent(std::optional<TimePoint> deadline) override;

  TimePoint Now() override;
  int PixelsPerInch() override { return pixels_per_inch_; }

 private:
  struct WindowState {
    TSize Outer;                            // the described outer size
    TPoint Place;                           // the described place of the frame
    bool Sizeable = true;
    TSize Client;                           // as last asked for or told by the server
    bool Mapped = false;
    bool Showing = false;                   // asked to show, and not hidden since
    std::optional<FrameExtents> FittedTo;   // the frame the client area last gave room to
    TSize Reported;                         // the client size the layer was last told of
    ShowState ReportedState = ShowState::Normal;
    std::unique_ptr<XcbImage> Image;
  };
  using EventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

  WindowState& Find(WindowHandle window);
  WindowState* FindIfAlive(WindowHandle window);
  void FitFrame(xcb_window_t window, WindowState& state);
  void WaitUntilRead(XcbImage& image, const TBitmap& client, std::span<const TRect> rects);
  bool TakeCompletion(const xcb_generic_event_t& event);
  enum class Traffic { None, Some, Signal };
  std::optional<EventPtr> NextQueuedEvent();
  Traffic WaitForTraffic(std::optional<TimePoint> deadline);
  bool ReadTraffic();
  bool WindowComing() const;
  std::optional<DisplayEvent> Accept(xcb_generic_event_t& event);
  std::optional<DisplayEvent> AcceptProperty(const xcb_property_notify_event_t& event);
  std::optional<DisplayEvent> AcceptMessage(const xcb_client_message_event_t& event);
  std::optional<DisplayEvent> AcceptFocus(const xcb_focus_in_event_t& event, EventKind kind);
  std::optional<DisplayEvent> ShownOrResized(xcb_window_t window, WindowState& state);
  std::optional<DisplayEvent> NewState(xcb_window_t window, ShowState shown);

  std::string program_;
  XcbConnection connection_;
  SessionSignals signals_;
  XcbProperties properties_;
  XcbInput input_;
  bool shared_memory_ = false;
  int pixels_per_inch_;
  xcb_gcontext_t gc_ = 0;
  std::map<WindowHandle, WindowState> windows_;
  // Events read while waiting for the server to read a window's pixels,
  // kept for the loop in the order they came.
  std::deque<EventPtr> held_;
  // Whether the server may have sent something since the socket was last
  // read: a sleep near a deadline does not listen to it.
  bool unread_ = false;
};

}  // namespace harbor
