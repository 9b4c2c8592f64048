// The SDL display on an X server without a window manager: no frame, the
// window exactly where and as large as described, focus given on showing.
#include <gtest/gtest.h>

#include "display/screen/ScreenFixture.h"
#include "display/screen/XTools.h"

namespace harbor::testing {
namespace {

class WithoutWindowManager : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(WindowManagerRuns()) << "run through tests/e2e/with-xvfb.sh without --wm";
    ScreenTest::SetUp();
  }
};

TEST_F(WithoutWindowManager, TheClientAreaIsTheWholeDescribedWindow) {
  const WindowHandle window = Open("Движение судна", Bounds(241, 190, 372, 292));
  ShowAndSettle(window);
  const unsigned long xid = XWindowOf(window);

  EXPECT_EQ(Screen().Frame(window), FrameExtents{});
  EXPECT_EQ(Screen().ClientSize(window), (TSize{372, 292}));
  EXPECT_EQ(WindowGeometry(xid), (Geometry{241, 190, 372, 292}));
  EXPECT_EQ(Screen().OuterRect(window), Bounds(241, 190, 372, 292));

  Screen().MoveWindow(window, 100, 80);
  EXPECT_EQ(WindowGeometry(xid), (Geometry{100, 80, 372, 292}));
}

// Showing alone gives the focus (ShowAndSettle waits for it); the keyboard's
// close command is then the window's own to handle.
TEST_F(WithoutWindowManager, ShowingActivatesAndAltF4IsAKey) {
  const WindowHandle window = Open("keys", Bounds(50, 50, 300, 200));
  ShowAndSettle(window);
  Shell("xdotool key alt+F4");
  DisplayEvent event;
  do {
    event = WaitFor(window, EventKind::KeyDown);
  } while (event.KeyCode == Key::Other && !HasFatalFailure());
  EXPECT_EQ(event.KeyCode, Key::F4);
  EXPECT_TRUE(event.Alt);
}

}  // namespace
}  // namespace harbor::testing
