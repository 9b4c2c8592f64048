// What the X display tells the window manager beyond what every desktop
// reads: the icon, the class's two names, a main window's type.
#include <gtest/gtest.h>

#include "display/screen/ScreenFixture.h"
#include "display/screen/XTools.h"

namespace harbor::testing {
namespace {

class XProperties : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(OnWayland()) << "a test of the X display";
    ScreenTest::SetUp();
  }
};

TEST_F(XProperties, IconAndClassAreWhatTheWindowManagerReads) {
  TBitmap icon;
  icon.SetSize(48, 48);
  icon.Canvas().FillRect(icon.BoundsRect(), RGB(200, 40, 0));
  const WindowHandle window = Open("Движение судна", Bounds(241, 190, 372, 292), 0, &icon);
  const unsigned long xid = XWindowOf(window);
  EXPECT_EQ(Property(xid, "WM_CLASS"), "WM_CLASS(STRING) = \"seablit\", \"seablit\"");
  EXPECT_NE(Property(xid, "_NET_WM_ICON").find("Icon (48 x 48)"), std::string::npos);
  // A window given no icon has none: the display has none of its own.
  const WindowHandle plain = Open("plain", Bounds(100, 100, 200, 100));
  EXPECT_EQ(Property(XWindowOf(plain), "_NET_WM_ICON"), "_NET_WM_ICON:  not found.");
}

TEST_F(XProperties, AMainWindowIsANormalWindow) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  EXPECT_EQ(Property(XWindowOf(main), "_NET_WM_WINDOW_TYPE"),
            "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL");
}

}  // namespace
}  // namespace harbor::testing
