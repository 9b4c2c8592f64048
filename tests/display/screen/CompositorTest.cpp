// The Wayland display on a compositor (sway, which draws the frames): the
// compositor places the windows and draws their frames outside the
// content, which has the described size; the layer's pixels are the
// output's, whatever its scale.
#include <gtest/gtest.h>

#include <cstdlib>

#include "display/screen/ScreenFixture.h"

namespace harbor::testing {
namespace {

class OnCompositor : public ScreenTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OnWayland()) << "a test of the Wayland display";
    ScreenTest::SetUp();
  }
  static int Scale() {
    const char* scale = std::getenv("SEA_E2E_SCALE");
    return scale ? std::atoi(scale) : 1;
  }
};

TEST_F(OnCompositor, PixelsPerInchFollowTheOutputScale) {
  EXPECT_EQ(Screen().PixelsPerInch(), 96 * Scale());
}

// 300 x 200 output pixels are 150 x 100 of the compositor's units at a
// scale of 2.
TEST_F(OnCompositor, TheContentHasTheDescribedSizeInOutputPixels) {
  const WindowHandle main = Open("main", Bounds(100, 100, 400, 300));
  ShowAndSettle(main);
  const WindowHandle box = Open("box", Bounds(150, 150, 300, 200), main);
  ShowAndSettle(box);

  EXPECT_EQ(Screen().ClientSize(box), (TSize{300, 200}));
  EXPECT_EQ(Desktop().ShownSize(On(box)), (TSize{300, 200}));
  EXPECT_EQ(Screen().Frame(box), FrameExtents{});
  EXPECT_EQ(Screen().OuterRect(box), std::nullopt);
}

}  // namespace
}  // namespace harbor::testing
