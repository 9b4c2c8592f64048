#pragma once

#include "harbor/graphics/Rect.h"

namespace harbor {

// One direction of a window's scrolling. Range is the extent of the
// controls, Page the visible part of it, Position the scroll offset.
struct ScrollAxis {
  bool Visible = false;
  int Range = 0;
  int Page = 0;
  int Position = 0;

  int MaxPosition() const { return Visible ? std::max(0, Range - Page) : 0; }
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
