// The X display on an X server without a window manager: no frame, the
// window exactly where and as large as described.
#include <gtest/gtest.h>

#include "display/screen/ScreenFixture.h"
#include "display/screen/XTools.h"

namespace harbor::testing {
namespace {

class WithoutWindowManager : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(OnWayland()) << "a test of the X display";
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

}  // namespace
}  // namespace harbor::testing
