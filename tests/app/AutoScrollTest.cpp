/*
 * Checks, from a table of client sizes, control extents and wanted positions, which scroll bars
 * the layout shows, what area is left for the controls and where the positions end up.
 */
#include <gtest/gtest.h>

#include "harbor/app/AutoScroll.h"

namespace harbor {
namespace {

TEST(AutoScroll, ShowsABarForEachDirectionTheControlsOverflow) {
  struct Case {
    const char* name;
    TSize client, extent;
    int horz_position, vert_position;
    bool horz, vert;
    TRect area;
    int horz_clamped, vert_clamped;
  };
  // A bar is 16 thick. For "wide makes tall", 400 exceeds 300, so a horizontal bar leaves 200 - 16
  // = 184 of height; 190 exceeds that, and the vertical bar leaves 284 of width. A position is
  // held to the extent less the page: 400 - 300 turns 500 into 100. The tiny client's area stops
  // at 0, not -6.
  const Case cases[] = {
      {"fits", {300, 200}, {300, 200}, 0, 0, false, false, {0, 0, 300, 200}, 0, 0},
      {"too wide", {300, 200}, {301, 100}, 0, 0, true, false, {0, 0, 300, 184}, 0, 0},
      {"too tall", {300, 200}, {100, 201}, 0, 0, false, true, {0, 0, 284, 200}, 0, 0},
      // The horizontal bar takes the room the height needed.
      {"wide makes tall", {300, 200}, {400, 190}, 0, 0, true, true, {0, 0, 284, 184}, 0, 0},
      {"tall makes wide", {300, 200}, {290, 400}, 0, 0, true, true, {0, 0, 284, 184}, 0, 0},
      {"position clamped", {300, 200}, {400, 100}, 500, 0, true, false, {0, 0, 300, 184}, 100, 0},
      {"bar gone, position 0", {300, 200}, {250, 100}, 40, 30, false, false, {0, 0, 300, 200}, 0, 0},
      {"tiny client", {10, 10}, {20, 20}, 0, 0, true, true, {0, 0, 0, 0}, 0, 0},
      // With no room to show them, the controls may scroll wholly away.
      {"no room, position clamped", {10, 10}, {20, 20}, 50, 50, true, true, {0, 0, 0, 0}, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScrollLayout layout =
        LayoutScrollBars(c.client, c.extent, 16, c.horz_position, c.vert_position);
    EXPECT_EQ(layout.Horz.Visible, c.horz);
    EXPECT_EQ(layout.Vert.Visible, c.vert);
    EXPECT_EQ(layout.ControlArea, c.area);
    EXPECT_EQ(layout.Horz.Info.Position, c.horz_clamped);
    EXPECT_EQ(layout.Vert.Info.Position, c.vert_clamped);
    // The range is filled in for a hidden bar too.
    EXPECT_EQ(layout.Horz.Info.Extent(), c.extent.Width);
    EXPECT_EQ(layout.Horz.Info.Page, c.area.Width());
  }
}

}  // namespace
}  // namespace harbor
