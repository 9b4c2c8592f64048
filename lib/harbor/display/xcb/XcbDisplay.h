#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "harbor/display/Display.h"
#include "harbor/display/common/WindowRecord.h"
#include "harbor/display/common/WindowTable.h"
#include "harbor/display/xcb/XcbConnection.h"
#include "harbor/display/xcb/XcbImage.h"
#include "harbor/display/xcb/XcbInput.h"
#include "harbor/display/xcb/XcbPixelFormat.h"
#include "harbor/display/xcb/XcbProperties.h"
#include "harbor/display/xcb/XcbTraffic.h"

namespace harbor {

// The X display spoken to directly, through xcb: one connection, no round
// trip in a tick, and the changed rectangles sent in the server's pixel
// format, from memory shared with the server where it runs on this machine
// and said so, inside the requests where not. A tick of an animation costs
// one wake-up for the timer and a request per rectangle; every few ticks
// the server says it has read them.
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
// An X error on a request that draws or makes a window ends the session
// with one line on stderr ("<program>: cannot draw a window: BadMatch on
// PutImage") and DisplayLost; one that could not have been avoided (the
// focus given to a window unmapped meanwhile) is ignored; any other is told
// on stderr, and the program goes on.
class XcbDisplay final : public Display {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>", where
  // the reason names the screen's depth when it is not one we can draw on.
  explicit XcbDisplay(const std::string& program);
  ~XcbDisplay() override;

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
  std::optional<DisplayEvent> WaitEvent(const WaitFor& wait) override;

  TimePoint Now() override;
  int PixelsPerInch() override { return pixels_per_inch_; }

  // How the windows' pixels reach the server.
  PixelTransport Transport() const { return transport_; }

 private:
  struct WindowState {
    WindowRecord Record;
    bool Mapped = false;
    bool Showing = false;  // asked to show, and not hidden since
    std::unique_ptr<XcbImage> Image;
  };

  void RequestIconic(xcb_window_t window);
  void RequestMaximized(xcb_window_t window, bool mapped, bool maximized);
  void FitFrame(xcb_window_t window, WindowState& state);
  bool WindowComing() const;
  std::optional<DisplayEvent> Accept(xcb_generic_event_t& event);
  std::optional<DisplayEvent> AcceptError(const xcb_generic_error_t& error);
  std::optional<DisplayEvent> AcceptStructure(std::uint8_t type, xcb_generic_event_t& event);
  std::optional<DisplayEvent> AcceptInput(std::uint8_t type, xcb_generic_event_t& event);
  std::optional<DisplayEvent> AcceptProperty(const xcb_property_notify_event_t& event);
  std::optional<DisplayEvent> AcceptMessage(const xcb_client_message_event_t& event);
  std::optional<DisplayEvent> AcceptFocus(const xcb_focus_in_event_t& event, EventKind kind);

  std::string program_;
  XcbConnection connection_;
  XcbPixelFormat format_;
  XcbTraffic traffic_;
  XcbProperties properties_;
  XcbInput input_;
  PixelTransport transport_;
  int pixels_per_inch_;
  xcb_gcontext_t gc_ = 0;
  WindowTable<WindowState> windows_;
};

}  // namespace harbor
