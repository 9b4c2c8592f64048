#include "display/screen/ScreenFixture.h"

#include <chrono>
#include <cstdlib>
#include <thread>
#include <sstream>

#include "display/screen/XTools.h"
#include "harbor/display/screen/ScreenDisplay.h"
#include "harbor/display/xcb/XcbDisplay.h"

namespace harbor {

void PrintTo(const TSize& size, std::ostream* os) { *os << size.Width << " x " << size.Height; }

void PrintTo(const TRect& rect, std::ostream* os) {
  *os << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom << ")";
}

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

std::unique_ptr<Display> OpenDisplayUnderTest(const std::string& program) {
  const char* kind = std::getenv("SEA_E2E_DISPLAY");
  if (kind && std::string(kind) == "xcb") return std::make_unique<XcbDisplay>(program);
  return OpenScreenDisplay(program);
}

// The next test's connection may get the same window ids; a window manager
// still busy letting go of this test's windows would take a new window for
// the old one, so the test ends once it lists none.
void ScreenTest::TearDown() {
  display_.reset();
  if (!WindowManagerRuns()) return;
  for (int tries = 0; tries < 250; ++tries) {
    if (Shell("xprop -root _NET_CLIENT_LIST").find("0x") == std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "the window manager still lists windows of the test";
}

void ScreenTest::SetUp() {
  ASSERT_NE(std::getenv("SEA_E2E_WM"), nullptr) << "run through tests/e2e/with-xvfb.sh";
  display_ = OpenDisplayUnderTest("seablit");
}

WindowHandle ScreenTest::Open(const std::string& caption, const TRect& outer, WindowHandle owner,
                              const TBitmap* icon) {
  WindowParams params;
  params.Caption = caption;
  params.Outer = outer;
  params.Owner = owner;
  params.Sizeable = owner == 0;
  params.ClassName = "seablit";
  params.Icon = icon;
  return display_->CreateWindow(params);
}

// One deadline for the whole wait: events that keep coming without the
// condition ever holding are as much a failure as no events at all.
void ScreenTest::WaitUntil(const std::function<bool()>& condition, const std::string& what) {
  const TimePoint give_up = display_->Now() + kGiveUp;
  while (!condition()) {
    const auto event = display_->WaitEvent({give_up});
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
  const std::size_t from = events_.size();
  auto found = [&]() -> const DisplayEvent* {
    for (std::size_t i = from; i < events_.size(); ++i)
      if (events_[i].Window == window && events_[i].Kind == kind) return &events_[i];
    return nullptr;
  };
  WaitUntil([&] { return found() != nullptr; },
            "event " + std::to_string(int(kind)) + " of window " + std::to_string(window));
  return found() ? *found() : DisplayEvent{};
}

void ScreenTest::ShowAndSettle(WindowHandle window) {
  display_->ShowWindow(window, ShowState::Normal);
  WaitUntil(
      [&] {
        return Seen(window, EventKind::Activated) &&
               (!WindowManagerRuns() || Seen(window, EventKind::Resized));
      },
      "the window shown, focused and framed");
}

}  // namespace harbor::testing
