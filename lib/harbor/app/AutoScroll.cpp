/*
 * Decides which scroll bars a client area needs, then derives the area left for controls and each
 * bar's range, page and clamped position from that.
 */
#include "harbor/app/AutoScroll.h"

#include <algorithm>

namespace harbor {

int ScrollAxis::ClampPosition(int position) const {
  if (!Visible) return 0;
  if (Info.Page == 0) return std::clamp(position, 0, Info.Max + 1);
  return Info.ClampPosition(position);
}

ScrollLayout LayoutScrollBars(TSize client, TSize extent, int bar_thickness, int horz_position,
                              int vert_position) {
  bool horz = false;
  bool vert = false;
  // Two rounds settle it: a bar can make the other one needed, never unneeded.
  for (int round = 0; round < 2; ++round) {
    // With a client of 100 by 100, bars of 16 and an extent of 90 by 120, the first round finds
    // only the vertical bar; the second has a width of 84 left and adds the horizontal one.
    const int width = client.Width - (vert ? bar_thickness : 0);
    const int height = client.Height - (horz ? bar_thickness : 0);
    horz = extent.Width > width;
    vert = extent.Height > height;
  }
  ScrollLayout layout;
  const int width = std::max(0, client.Width - (vert ? bar_thickness : 0));
  const int height = std::max(0, client.Height - (horz ? bar_thickness : 0));
  layout.ControlArea = {0, 0, width, height};
  // The range includes its end: an extent of 120 runs from 0 to 119.
  layout.Horz = {horz, {0, extent.Width - 1, width, 0}};
  layout.Vert = {vert, {0, extent.Height - 1, height, 0}};
  layout.Horz.Info.Position = layout.Horz.ClampPosition(horz_position);
  layout.Vert.Info.Position = layout.Vert.ClampPosition(vert_position);
  return layout;
}

}  // namespace harbor
