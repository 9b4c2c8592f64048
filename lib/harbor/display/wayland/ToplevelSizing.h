#pragma once

#include <vector>

#include "harbor/display/Display.h"
#include "harbor/display/common/WindowRecord.h"
#include "harbor/display/wayland/Toplevel.h"

namespace harbor {

// How a window answers xdg_toplevel.configure, in the compositor's units
// (the layer's): the content size it commits to, and what the layer hears
// of it. Kept apart from the protocol, so that it is tested against a fake
// Toplevel.
//
// The content takes the size the compositor asks for. Where it leaves the
// size to the window, the window keeps the size it last had on its own:
// the described one at first, less the frame libdecor draws. That frame
// shows, and so is known, only once first committed: the content then
// gives it its room and is committed again.
//
// A window of fixed size keeps it whatever the compositor asks: outside
// the maximised, full-screen and tiled states the size in
// xdg_toplevel.configure is a suggestion, and sway suggests sizes beyond a
// window's least and most (its `resize set` heeds only its own limits for
// a floating window, and then centres the window in a larger frame).
class ToplevelSizing {
 public:
  ToplevelSizing(WindowHandle handle, const WindowParams& params);

  const WindowRecord& Record() const { return record_; }
  bool Fixed() const { return fixed_; }
  // The described size, the first a window is held at where it is fixed.
  TSize Content() const { return record_.Client; }
  bool Configured() const { return configured_; }

  struct Answer {
    std::vector<DisplayEvent> Events;
    // Nothing new to draw: the configure is answered by a commit alone.
    bool CommitAlone = false;
    // The first configure since the window was mapped.
    bool First = false;
  };
  // Answers with role.Commit, before it returns.
  Answer Configure(Toplevel& role, const Toplevel::Configure& configure);

  // The window was unmapped: showing it again starts from a first
  // configure. Whether it was active, and now is not.
  bool Unmapped();

 private:
  // The content size the configure leaves the window, committed.
  TSize Take(Toplevel& role, const Toplevel::Configure& configure);

  WindowHandle handle_;
  WindowRecord record_;
  bool fixed_;
  TSize floating_;  // the content while neither maximised nor sized by the compositor
  bool configured_ = false;
  bool activated_ = false;
};

}  // namespace harbor
