/*
 * Opens the display for a test and drives it by pulling events until something the test needs has
 * happened. Each event pulled while waiting is appended to events_, which is both the history that
 * Seen and LastSeen search and the list printed when a wait gives up. SetUp must have opened the
 * display before a window is opened or waited for.
 */
#include "display/sdl/ScreenFixture.h"

#include <cstdlib>
#include <sstream>

#include "harbor/display/screen/ScreenDisplay.h"

namespace harbor {

// googletest finds PrintTo through the argument's namespace, so these stand in harbor and not in
// harbor::testing.
void PrintTo(const TSize& size, std::ostream* os) { *os << size.Width << " x " << size.Height; }

void PrintTo(const TRect& rect, std::ostream* os) {
  *os << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << ")";
}

// Left, top, right, bottom: not the order of _NET_FRAME_EXTENTS, which puts right second.
void PrintTo(const FrameExtents& frame, std::ostream* os) {
  *os << "left " << frame.Left << ", top " << frame.Top << ", right " << frame.Right
      << ", bottom " << frame.Bottom;
}

}  // namespace harbor

namespace harbor::testing {

namespace {

// Long enough for a loaded machine; a test that needs it has failed anyway.
constexpr Milliseconds kGiveUp{15000};

}  // namespace

bool WindowManagerRuns() {
  const char* wm = std::getenv("SEA_E2E_WM");
  return wm && std::string(wm) == "openbox";
}

void ScreenTest::SetUp() {
  // A failed assertion leaves SetUp here, before any display is opened, and googletest then skips
  // the test's body.
  ASSERT_NE(std::getenv("SEA_E2E_WM"), nullptr) << "run through tests/e2e/with-xvfb.sh";
  display_ = OpenScreenDisplay("seablit");
}

WindowHandle ScreenTest::Open(const std::string& caption, const TRect& outer,
                              WindowHandle owner) {
  WindowParams params;
  params.Caption = caption;
  params.Outer = outer;
  params.Owner = owner;
  // Only a window without an owner can be resized; an owned one is a box of fixed size.
  params.Sizeable = owner == 0;
  params.ClassName = "seablit";
  return display_->CreateWindow(params);
}

// One deadline for the whole wait: events that keep coming without the
// condition ever holding are as much a failure as no events at all.
void ScreenTest::WaitUntil(const std::function<bool()>& condition, const std::string& what) {
  const TimePoint give_up = display_->Now() + kGiveUp;
  // Tested before any event is pulled, so a condition the history already meets returns at once.
  while (!condition()) {
    const auto event = display_->WaitEvent(give_up);
    if (!event) {
      std::ostringstream seen;
      for (const DisplayEvent& e : events_) seen << " " << int(e.Kind) << "@" << e.Window;
      FAIL() << "gave up waiting for " << what << "; seen:" << seen.str();
    }
    events_.push_back(*event);
  }
}

bool ScreenTest::Seen(WindowHandle window, EventKind kind) const {
  return LastSeen(window, kind).has_value();
}

std::optional<DisplayEvent> ScreenTest::LastSeen(WindowHandle window, EventKind kind) const {
  for (auto e = events_.rbegin(); e != events_.rend(); ++e)
    if (e->Window == window && e->Kind == kind) return *e;
  return std::nullopt;
}

DisplayEvent ScreenTest::WaitFor(WindowHandle window, EventKind kind) {
  // Only events pulled from now on count: with 5 in the history, the search starts at index 5. An
  // index stays good when push_back moves the vector's storage.
  const std::size_t from = events_.size();
  auto found = [&]() -> const DisplayEvent* {
    for (std::size_t i = from; i < events_.size(); ++i)
      if (events_[i].Window == window && events_[i].Kind == kind) return &events_[i];
    return nullptr;
  };
  WaitUntil([&] { return found() != nullptr; },
            "event " + std::to_string(int(kind)) + " of window " + std::to_string(window));
  // FAIL in WaitUntil returns only from WaitUntil, so after a timeout this is still reached and
  // gives a default event.
  return found() ? *found() : DisplayEvent{};
}

void ScreenTest::ShowAndSettle(WindowHandle window) {
  display_->ShowWindow(window, ShowState::Normal);
  // Seen searches the whole history, so the two events may come in either order. Without a window
  // manager there is no frame to wait for, and activation is enough.
  WaitUntil(
      [&] {
        return Seen(window, EventKind::Activated) &&
               (!WindowManagerRuns() || Seen(window, EventKind::Resized));
      },
      "the window shown, focused and framed");
}

}  // namespace harbor::testing
