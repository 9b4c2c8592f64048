// The Wayland display on a compositor (sway, which draws the frames): the
// compositor places the windows and draws their frames outside the
// content, which has the described size in the compositor's units
// whatever the output's scale; the scale is the resolution a window is
// drawn at, not a denser screen for its layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "display/screen/ScreenFixture.h"
#include "harbor/display/wayland/WaylandConnection.h"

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

TEST_F(OnCompositor, TheLayoutHasTheDesignsPixelsPerInchAtEveryScale) {
  EXPECT_EQ(Screen().PixelsPerInch(), 96);
}

// 300 x 200 units are 600 x 400 of the output's pixels at a scale of 2,
// which the window is drawn at.
TEST_F(OnCompositor, TheContentHasTheDescribedSizeInUnitsDrawnAtTheOutputsScale) {
  const WindowHandle main = Open("main", Bounds(100, 100, 400, 300));
  ShowAndSettle(main);
  const WindowHandle box = Open("box", Bounds(150, 150, 300, 200), main);
  ShowAndSettle(box);

  EXPECT_EQ(Screen().ClientSize(box), (TSize{300, 200}));
  EXPECT_EQ(Desktop().ShownSize(On(box)), (TSize{300, 200}));
  EXPECT_EQ(Screen().Scale(box), PixelScale(Scale()));
  const Screenshot shot = Desktop().Capture(On(box));
  EXPECT_EQ((TSize{shot.Width, shot.Height}), (TSize{300 * Scale(), 200 * Scale()}));
  EXPECT_EQ(Screen().Frame(box), FrameExtents{});
  EXPECT_EQ(Screen().OuterRect(box), std::nullopt);
}

// A connection the compositor ends for a protocol error says which: the
// interface, the object and the error's code; libwayland's own log line
// of it stays off stderr.
TEST_F(OnCompositor, AProtocolErrorIsToldByItsInterfaceAndCode) {
  ::testing::internal::CaptureStderr();
  WaylandConnection connection("seablit");
  wl_surface* surface = wl_compositor_create_surface(connection.Compositor());
  const std::string id = std::to_string(wl_proxy_get_id(reinterpret_cast<wl_proxy*>(surface)));
  wl_surface_set_buffer_scale(surface, 0);  // wl_surface.error.invalid_scale
  EXPECT_FALSE(connection.RoundTrip());
  EXPECT_TRUE(connection.Lost());
  EXPECT_EQ(connection.LossReason(),
            "the compositor ended it for protocol error " +
                std::to_string(WL_SURFACE_ERROR_INVALID_SCALE) + " on wl_surface@" + id);
  wl_surface_destroy(surface);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace harbor::testing
