#pragma once

#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "harbor/display/Display.h"
#include "harbor/display/xcb/XcbConnection.h"
#include "harbor/graphics/Bitmap.h"

namespace harbor {

// What a window says of itself to the window manager, and what the window
// manager says of it, through the properties of the desktop conventions
// (ICCCM and EWMH).
class XcbProperties {
 public:
  explicit XcbProperties(XcbConnection& connection) : connection_(connection) {}

  // Everything a new top-level window announces before it is first shown:
  // its caption, class, the protocols it takes part in (closing by request,
  // answering pings), its process, its place and whether it can be resized,
  // its type and, where it is given one, its icon.
  void Announce(xcb_window_t window, const WindowParams& params);
  // A box owned by owner: a modal dialog over it that offers moving and
  // closing, no minimise or maximise button. (openbox keeps a minimise
  // button on every dialog whatever it asks.)
  void MakeDialogFor(xcb_window_t window, xcb_window_t owner);

  void SetCaption(xcb_window_t window, const std::string& caption);
  // Where the window asks to be placed, and, for a window the user cannot
  // resize, the one size it has.
  void SetSizeHints(xcb_window_t window, TPoint place, std::optional<TSize> fixed);
  // The state a window is first shown in, read by the window manager at
  // each map from the withdrawn state.
  void SetInitialState(xcb_window_t window, ShowState state);

  // Whether a window manager that follows the desktop conventions runs.
  bool WindowManagerRuns();
  // The frame the window manager has put around the window, as it
  // announces it; nothing before that or without a window manager.
  std::optional<FrameExtents> AnnouncedFrame(xcb_window_t window);
  // The window manager's state for the window: maximised, full-screen or
  // an icon, or its normal state.
  ShowState WindowManagerState(xcb_window_t window, bool* full_screen = nullptr);
  // The ICCCM state the window manager keeps (WM_STATE): Minimized for an
  // icon, Normal for a window on the screen; nothing while it has none.
  std::optional<ShowState> IconState(xcb_window_t window);
  // The screen's area less the panels, where the window manager says so.
  std::optional<TRect> WorkArea();

 private:
  std::vector<xcb_atom_t> Atoms(xcb_window_t window, xcb_atom_t property);

  XcbConnection& connection_;
};

}  // namespace harbor
