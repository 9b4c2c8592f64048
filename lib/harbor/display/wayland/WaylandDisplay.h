#pragma once

#include <wayland-client.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "harbor/display/Display.h"
#include "harbor/display/common/ConnectionWait.h"
#include "harbor/display/common/WindowTable.h"
#include "harbor/display/wayland/WaylandConnection.h"
#include "harbor/display/wayland/WaylandSeat.h"
#include "harbor/display/wayland/WaylandWindow.h"

namespace harbor {

class LibdecorContext;

// The Wayland display spoken to directly, through libwayland: windows as
// xdg-shell toplevels, their pixels in memory shared with the compositor,
// only the changed rectangles damaged, each commit after the compositor's
// frame callback for the last.
//
// The layer's units are the compositor's logical pixels, which it shows
// at one physical size on every output: a window keeps the described size
// on every output, and is drawn at the device's pixels there (Scale), the
// layout at the design's 96 pixels per inch.
//
// The compositor places windows: the described place is not used, and the
// program cannot tell where its windows are (OuterRect has nothing). Where
// the compositor draws frames (xdg-decoration, settled on server_side), it
// does not say their size: the window's content has the described outer
// size. Where it draws none, or leaves them to the window, libdecor draws
// them as part of the window, and the content gives the frame its room
// out of the described size, as on X11.
//
// Wayland tells a program nothing of a window that was made an icon, so
// Minimized is never reported; a window is active while the compositor
// says so (xdg_toplevel's activated state), and it reports Shown, with an
// exposure, once the compositor has first configured it.
class WaylandDisplay final : public Display, private InputTarget, private WindowHost {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>".
  explicit WaylandDisplay(const std::string& program);
  ~WaylandDisplay() override;

  WindowHandle CreateWindow(const WindowParams& params) override;
  void DestroyWindow(WindowHandle window) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  void HideWindow(WindowHandle window) override;
  void SetCaption(WindowHandle window, const std::string& caption) override;
  void MoveWindow(WindowHandle, int, int) override {}
  void FocusWindow(WindowHandle) override {}

  TSize ClientSize(WindowHandle window) override;
  FrameExtents Frame(WindowHandle window) override;
  TRect ScreenRect() override;
  PixelScale Scale(WindowHandle window) override;

  void Present(WindowHandle window, const TBitmap& client, std::span<const TRect> changed) override;
  std::optional<DisplayEvent> WaitEvent(const WaitFor& wait) override;

  TimePoint Now() override;
  int PixelsPerInch() override;

  // Whether the compositor draws the windows' frames.
  bool FramesByCompositor() const { return !libdecor_; }

 private:
  // InputTarget
  std::optional<WindowHandle> WindowOf(wl_surface* surface) const override;
  PixelScale ScaleOf(WindowHandle window) const override;
  std::optional<WindowHandle> FrameOwner(wl_surface* surface) const override;
  void FramePressed(WindowHandle window, TPoint place, std::uint32_t serial) override;
  // and WindowHost
  void Post(const DisplayEvent& event) override;

  // WindowHost
  void OwnFrameWanted() override { own_frames_wanted_ = true; }

  void TakeOwnFrames();
  void StartLibdecor();
  bool WindowComing() const;
  std::optional<DisplayEvent> ReadAndWait(const WaitFor& wait);

  std::string program_;
  WaylandConnection connection_;
  std::unique_ptr<LibdecorContext> libdecor_;
  bool own_frames_wanted_ = false;
  ConnectionWait wait_;
  WindowTable<std::unique_ptr<WaylandWindow>> windows_;
  std::map<WindowHandle, WindowHandle> parents_;
  WindowHandle next_handle_ = 1;
  std::deque<DisplayEvent> pending_;
  // Declared last: it may call back into the windows as it goes.
  std::unique_ptr<WaylandSeat> seat_;
};

}  // namespace harbor
