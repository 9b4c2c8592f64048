// The X display under a window manager (openbox): the frame, the place,
// the dialog's frame, and the start states.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/screen/ScreenFixture.h"
#include "display/screen/XTools.h"

namespace harbor::testing {
namespace {

class WithWindowManager : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(OnWayland()) << "a test of the X display";
    ASSERT_TRUE(WindowManagerRuns()) << "run through tests/e2e/with-xvfb.sh --wm";
    ScreenTest::SetUp();
  }

  // The window's property once the window manager has written it, or as it
  // last was.
  std::string PropertyOnceItHolds(unsigned long xid, const std::string& name,
                             const std::string& holds) {
    std::string value = Property(xid, name);
    for (int tries = 0; tries < 100 && value.find(holds) == std::string::npos; ++tries) {
      Screen().WaitEvent({Screen().Now() + Milliseconds(20)});
      value = Property(xid, name);
    }
    return value;
  }

  // The frame's place and size, once the window manager has put it there.
  Geometry FrameAt(WindowHandle window, int x, int y) {
    const unsigned long frame = ParentOf(XWindowOf(window));
    Geometry geometry = WindowGeometry(frame);
    for (int tries = 0; tries < 100 && (geometry.X != x || geometry.Y != y); ++tries) {
      Screen().WaitEvent({Screen().Now() + Milliseconds(20)});
      geometry = WindowGeometry(frame);
    }
    return geometry;
  }
};

// _NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom
FrameExtents ExtentsProperty(unsigned long xid) {
  const std::string line = Property(xid, "_NET_FRAME_EXTENTS");
  FrameExtents extents;
  const std::size_t at = line.find("= ");
  if (at == std::string::npos || std::sscanf(line.c_str() + at, "= %d, %d, %d, %d", &extents.Left,
                                             &extents.Right, &extents.Top, &extents.Bottom) != 4)
    ADD_FAILURE() << line;
  return extents;
}

TEST_F(WithWindowManager, FrameAndClientKeepTheDescribedPlaceAndOuterSize) {
  const WindowHandle window = Open("Движение судна", Bounds(241, 190, 372, 292));
  ShowAndSettle(window);
  const FrameExtents frame = Screen().Frame(window);
  const TSize client{372 - frame.Left - frame.Right, 292 - frame.Top - frame.Bottom};

  EXPECT_NE(frame, FrameExtents{});
  EXPECT_EQ(frame, ExtentsProperty(XWindowOf(window)));
  EXPECT_EQ(Screen().ClientSize(window), client);
  const auto resized = LastSeen(window, EventKind::Resized);
  ASSERT_TRUE(resized.has_value());
  EXPECT_EQ((TSize{resized->Width, resized->Height}), client);
  EXPECT_EQ(FrameAt(window, 241, 190), (Geometry{241, 190, 372, 292}));
  EXPECT_EQ(WindowGeometry(XWindowOf(window)),
            (Geometry{241 + frame.Left, 190 + frame.Top, client.Width, client.Height}));
  EXPECT_EQ(Screen().OuterRect(window), Bounds(241, 190, 372, 292));

  Screen().MoveWindow(window, 100, 80);
  EXPECT_EQ(FrameAt(window, 100, 80), (Geometry{100, 80, 372, 292}));
  EXPECT_EQ(Screen().OuterRect(window), Bounds(100, 80, 372, 292));
}

// The layer places a box over a window in the handler of its first
// activation, which runs when the window is reported shown, before any
// other event has told of the frame.
TEST_F(WithWindowManager, TheFrameIsKnownWhenTheWindowIsReportedShown) {
  const WindowHandle window = Open("shown", Bounds(30, 40, 300, 200));
  Screen().ShowWindow(window, ShowState::Normal);
  WaitFor(window, EventKind::Shown);
  const FrameExtents frame = Screen().Frame(window);

  EXPECT_NE(frame, FrameExtents{});
  EXPECT_EQ(frame, ExtentsProperty(XWindowOf(window)));
  EXPECT_EQ(Screen().ClientSize(window),
            (TSize{300 - frame.Left - frame.Right, 200 - frame.Top - frame.Bottom}));
  EXPECT_EQ(Screen().OuterRect(window), Bounds(30, 40, 300, 200));
}

// A message box asks for what a modal box has on a Linux desktop: a frame
// that can move and close it, nothing else (minimised alone it would take
// its owner with it, and it has nothing more to show when larger). openbox
// keeps a minimise button on every dialog whatever the window asks, but
// offers no maximising.
TEST_F(WithWindowManager, AMessageBoxAsksForAModalDialogsFrame) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  ShowAndSettle(main);
  const WindowHandle box = Open("seablit", Bounds(150, 150, 200, 100), main);
  const unsigned long xid = XWindowOf(box);
  // Motif hints: functions and decorations given, move and close only;
  // border, title and window menu.
  EXPECT_EQ(Property(xid, "_MOTIF_WM_HINTS"),
            "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0");
  Screen().ShowWindow(box, ShowState::Normal);
  WaitFor(box, EventKind::Shown);
  EXPECT_NE(Property(xid, "_NET_WM_STATE").find("_NET_WM_STATE_MODAL"), std::string::npos);
  const std::string actions =
      PropertyOnceItHolds(xid, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE");
  EXPECT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos) << actions;
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << actions;
}

TEST_F(WithWindowManager, StartsMaximizedOrMinimized) {
  const WindowHandle maximized = Open("maximized", Bounds(60, 60, 300, 200));
  Screen().ShowWindow(maximized, ShowState::Maximized);
  WaitFor(maximized, EventKind::Maximized);
  const DisplayEvent resized = WaitFor(maximized, EventKind::Resized);
  EXPECT_GT(resized.Width, 300);
  EXPECT_GT(resized.Height, 200);
  EXPECT_EQ(Screen().ClientSize(maximized), (TSize{resized.Width, resized.Height}));
  const std::string state = PropertyOnceItHolds(XWindowOf(maximized), "_NET_WM_STATE",
                                           "_NET_WM_STATE_MAXIMIZED_VERT");
  EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_HORZ"), std::string::npos) << state;
  EXPECT_NE(state.find("_NET_WM_STATE_MAXIMIZED_VERT"), std::string::npos) << state;

  const WindowHandle minimized = Open("minimized", Bounds(60, 60, 300, 200));
  const unsigned long xid = XWindowOf(minimized);
  Screen().ShowWindow(minimized, ShowState::Minimized);
  WaitFor(minimized, EventKind::Minimized);
  EXPECT_NE(PropertyOnceItHolds(xid, "WM_STATE", "Iconic").find("window state: Iconic"),
            std::string::npos);

  // Restored by the user (from a task list), then minimised and restored
  // again by the program.
  Shell("wmctrl -i -a " + Hex(xid));
  WaitFor(minimized, EventKind::Restored);
  EXPECT_NE(PropertyOnceItHolds(xid, "WM_STATE", "Normal").find("window state: Normal"),
            std::string::npos);
  Screen().ShowWindow(minimized, ShowState::Minimized);
  WaitFor(minimized, EventKind::Minimized);
  Screen().ShowWindow(minimized, ShowState::Normal);
  WaitFor(minimized, EventKind::Restored);
  EXPECT_NE(PropertyOnceItHolds(xid, "WM_STATE", "Normal").find("window state: Normal"),
            std::string::npos);
}

}  // namespace
}  // namespace harbor::testing
