#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "harbor/display/Display.h"

namespace harbor {

// Readable values in failure messages.
void PrintTo(const TSize& size, std::ostream* os);
void PrintTo(const TRect& rect, std::ostream* os);
void PrintTo(const FrameExtents& frame, std::ostream* os);

}  // namespace harbor

namespace harbor::testing {

// Whether the harness (tests/e2e/with-xvfb.sh) runs a window manager.
bool WindowManagerRuns();

// The display the tests run against, as SEA_E2E_DISPLAY names it: xcb for
// the X display; the one a program would open without it.
std::unique_ptr<Display> OpenDisplayUnderTest(const std::string& program);

// A test on the real X display of the harness, with a log of the events
// it has waited for.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Display& Screen() { return *display_; }
  WindowHandle Open(const std::string& caption, const TRect& outer, WindowHandle owner = 0,
                    const TBitmap* icon = nullptr);

  // Waits for events until condition holds; fails when it does not hold
  // within a generous time.
  void WaitUntil(const std::function<bool()>& condition, const std::string& what);
  // The first event of this kind for this window from now on.
  DisplayEvent WaitFor(WindowHandle window, EventKind kind);
  bool Seen(WindowHandle window, EventKind kind) const;
  std::optional<DisplayEvent> LastSeen(WindowHandle window, EventKind kind) const;
  void ForgetEvents() { events_.clear(); }

  // Shows the window and waits until it has the focus and, under a window
  // manager, its final size inside the frame.
  void ShowAndSettle(WindowHandle window);

 private:
  std::unique_ptr<Display> display_;
  std::vector<DisplayEvent> events_;
};

}  // namespace harbor::testing
