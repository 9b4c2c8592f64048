#include "harbor/app/AutoScroll.h"

#include <algorithm>

namespace harbor {

ScrollLayout LayoutScrollBars(TSize client, TSize extent, int bar_thickness, int horz_position,
                              int vert_position) {
  bool horz = false;
  bool vert = false;
  // Two rounds settle it: a bar can make the other one needed, never unneeded.
  for (int round = 0; round < 2; ++round) {
    const int width = client.Width - (vert ? bar_thickness : 0);
    const int height = client.Height - (horz ? bar_thickness : 0);
    horz = extent.Width > width;
    vert = extent.Height > height;
  }
  ScrollLayout layout;
  const int width = std::max(0, client.Width - (vert ? bar_thickness : 0));
  const int height = std::max(0, client.Height - (horz ? bar_thickness : 0));
  layout.ControlArea = {0, 0, width, height};
  layout.Horz = {horz, extent.Width, width, 0};
  layout.Vert = {vert, extent.Height, height, 0};
  layout.Horz.Position = std::clamp(horz_position, 0, layout.Horz.MaxPosition());
  layout.Vert.Position = std::clamp(vert_position, 0, layout.Vert.MaxPosition());
  return layout;
}

}  // namespace harbor
