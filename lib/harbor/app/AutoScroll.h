#pragma once

#include "harbor/graphics/Rect.h"
#include "harbor/widgets/ScrollInfo.h"

namespace harbor {

// One direction of a window's scrolling: whether its bar shows, and what it
// scrolls over in pixels, from the unscrolled origin to the controls'
// extent, with the width of the area they show in as its page.
struct ScrollAxis {
  bool Visible = false;
  ScrollInfo Info;

  // Where the controls may scroll: nowhere without a bar, and with one as
  // far as the bar goes; but with no room at all to show them (a page of
  // 0), one position past where a bar without a page stops, so that the
  // last of them can still scroll out of sight.
  int ClampPosition(int position) const;
  friend constexpr bool operator==(const ScrollAxis&, const ScrollAxis&) = default;
};

struct ScrollLayout {
  ScrollAxis Horz;
  ScrollAxis Vert;
  TRect ControlArea;  // the client area less the bars
  friend constexpr bool operator==(const ScrollLayout&, const ScrollLayout&) = default;
};

// Which bars a client area of size client needs for controls reaching to
// extent (measured from the unscrolled origin), with positions clamped to
// what the bars allow; a bar that goes takes its position to 0. A bar takes
// room from the other direction, which may then need a bar too.
ScrollLayout LayoutScrollBars(TSize client, TSize extent, int bar_thickness, int horz_position,
                              int vert_position);

}  // namespace harbor
