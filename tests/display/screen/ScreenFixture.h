#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "display/screen/DesktopProbe.h"
#include "harbor/display/Display.h"

namespace harbor {

// Readable values in failure messages.
void PrintTo(const TPoint& point, std::ostream* os);
void PrintTo(const TSize& size, std::ostream* os);
void PrintTo(const TRect& rect, std::ostream* os);
void PrintTo(const FrameExtents& frame, std::ostream* os);

}  // namespace harbor

namespace harbor::testing {

// The display under test, as SEA_E2E_DISPLAY names it: xcb for the X
// display, wayland for the Wayland display; the one a program would open
// without it.
std::unique_ptr<Display> OpenDisplayUnderTest(const std::string& program);

// Whether the harness (tests/e2e/with-xvfb.sh) runs a window manager.
bool WindowManagerRuns();
// Whether the display under test is the Wayland display, on the harness's
// compositor (tests/e2e/with-sway.sh).
bool OnWayland();

// A test on the real display of the harness, with its desktop's probe and
// a log of the events it has waited for. While it waits, it answers the
// display as the layer does: a window's picture is presented whole when
// the window is exposed, resized or rescaled (a compositor shows no window
// before its first picture).
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  Display& Screen() { return *display_; }
  DesktopProbe& Desktop() { return *desktop_; }
  WindowHandle Open(const std::string& caption, const TRect& outer, WindowHandle owner = 0,
                    const TBitmap* icon = nullptr);
  void SetCaption(WindowHandle window, const std::string& caption);
  void Destroy(WindowHandle window);
  // The window as its desktop finds it.
  DesktopWindow On(WindowHandle window) const;

  // The window's picture, of its client size at its scale, white until a
  // test paints it.
  TBitmap& Picture(WindowHandle window);
  void Present(WindowHandle window, std::span<const TRect> changed);

  // Waits for events until condition holds; fails when it does not hold
  // within a generous time.
  void WaitUntil(const std::function<bool()>& condition, const std::string& what);
  // Handles events until condition holds or that time has passed; whether
  // it holds.
  bool HoldsWithin(const std::function<bool()>& condition, Milliseconds time);
  // The first event of this kind for this window from now on.
  DisplayEvent WaitFor(WindowHandle window, EventKind kind);
  bool Seen(WindowHandle window, EventKind kind) const;
  std::optional<DisplayEvent> LastSeen(WindowHandle window, EventKind kind) const;
  void ForgetEvents() { events_.clear(); }
  // Handles events for that long, as the layer's loop does between two
  // ticks: the display reads what its server sent meanwhile (a compositor's
  // frame callback lets the next commit go).
  void HandleEventsFor(Milliseconds time);

  // Shows the window and waits until it has the focus and, under a window
  // manager, its final size inside the frame.
  void ShowAndSettle(WindowHandle window);

 private:
  void Answer(const DisplayEvent& event);

  std::unique_ptr<DesktopProbe> desktop_;
  std::unique_ptr<Display> display_;
  std::map<WindowHandle, std::string> captions_;
  std::map<WindowHandle, TBitmap> pictures_;
  std::vector<DisplayEvent> events_;
};

}  // namespace harbor::testing
