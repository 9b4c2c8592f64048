#pragma once

#include <optional>

#include "harbor/display/Display.h"

namespace harbor {

// What a real display keeps of a window beyond the server's handles: the
// window as described, its client size, and what the layer was last told
// of it, so that it hears of each change once, however many times the
// server tells of it.
//
// Where a frame is drawn around the client area and its size is known (a
// window manager's, or one the program draws itself), the client area
// gives up the frame's room so that frame and client together keep the
// described outer size, as the layer's windows are described.
struct WindowRecord {
  TSize Outer;               // the described outer size
  TPoint Place;              // the described place of the frame
  bool Sizeable = true;
  TSize Client;              // as last asked for or told by the server
  TSize Reported;            // the client size the layer was last told of
  ShowState ReportedState = ShowState::Normal;
  std::optional<FrameExtents> FittedTo;  // the frame the client area last gave room to

  // A window as described, its client area as large as its outer size
  // until a frame is known.
  static WindowRecord Described(const WindowParams& params);

  // Gives the frame its room out of the described outer size. Whether the
  // client size changed: a frame already given room, or none, changes
  // nothing.
  bool FitTo(const FrameExtents& frame);

  // Resized, once for each new client size.
  std::optional<DisplayEvent> SizeNews(WindowHandle window);
  // Minimized, Maximized or Restored, once for each new state.
  std::optional<DisplayEvent> StateNews(WindowHandle window, ShowState state);
};

}  // namespace harbor
