/*
 * Opens the desktop probe and the display under test for each test, drives the windows through the
 * display and keeps what the tests need to know of them. The waits funnel events from the display
 * into one record, events_, and answer those that call for a picture as they pass, so a test that
 * waits also keeps its windows painted. Captions and pictures are kept by window handle from Open
 * to Destroy. SetUp must have succeeded before the other methods touch the display, while TearDown
 * also copes with a SetUp that stopped early.
 */
#include "display/screen/ScreenFixture.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "harbor/display/screen/ScreenDisplay.h"
#include "harbor/display/wayland/WaylandDisplay.h"
#include "harbor/display/xcb/XcbDisplay.h"

namespace harbor {

// GoogleTest finds these printers by the namespace of their argument's type, so they stand in
// harbor and not in harbor::testing.
void PrintTo(const TPoint& point, std::ostream* os) { *os << "(" << point.X << ", " << point.Y << ")"; }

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

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable reads as an empty one, which also keeps a null pointer out of std::string.
  return value ? value : "";
}

}  // namespace

bool WindowManagerRuns() { return Environment("SEA_E2E_WM") == "openbox"; }

bool OnWayland() { return Environment("SEA_E2E_DISPLAY") == "wayland"; }

// A named kind is opened directly, so a test cannot pass on the other kind of display; with any
// other value, or none, OpenScreenDisplay decides.
std::unique_ptr<Display> OpenDisplayUnderTest(const std::string& program) {
  const std::string kind = Environment("SEA_E2E_DISPLAY");
  if (kind == "xcb") return std::make_unique<XcbDisplay>(program);
  if (kind == "wayland") return std::make_unique<WaylandDisplay>(program);
  return OpenScreenDisplay(program);
}

void ScreenTest::SetUp() {
  const std::string kind = Environment("SEA_E2E_DISPLAY");
  ASSERT_TRUE((kind == "xcb" && !Environment("SEA_E2E_WM").empty()) ||
              (kind == "wayland" && Environment("SEA_E2E_COMPOSITOR") == "sway"))
      << "run with SEA_E2E_DISPLAY=xcb through tests/e2e/with-xvfb.sh, or with "
         "SEA_E2E_DISPLAY=wayland through tests/e2e/with-sway.sh";
  // The desktop first: the display finds the probe's devices as it opens.
  desktop_ = OpenDesktopProbe();
  display_ = OpenDisplayUnderTest("seablit");
}

// The next test's windows must not meet this test's: a window manager still
// busy letting go of them would take a new window for an old one, and sway
// would show two windows of one title. The test ends once the desktop lists
// none.
void ScreenTest::TearDown() {
  // The display goes first, since its windows are what the desktop is then watched for. The wait
  // is at most 250 sleeps of 20 ms, some 5 seconds plus the time the queries take.
  display_.reset();
  if (!desktop_) return;
  for (int tries = 0; tries < 250 && desktop_->WindowsListed() > 0; ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (desktop_->WindowsListed() > 0) ADD_FAILURE() << "the desktop still lists windows of the test";
  desktop_.reset();
}

WindowHandle ScreenTest::Open(const std::string& caption, const TRect& outer, WindowHandle owner,
                              const TBitmap* icon) {
  WindowParams params;
  params.Caption = caption;
  params.Outer = outer;
  params.Owner = owner;
  // A window without an owner can be resized; an owned one is a box of fixed size.
  params.Sizeable = owner == 0;
  params.ClassName = "seablit";
  params.Icon = icon;
  const WindowHandle window = display_->CreateWindow(params);
  // On gives this caption to the probe as the title, and Answer takes a handle listed here for an
  // open window.
  captions_[window] = caption;
  return window;
}

void ScreenTest::SetCaption(WindowHandle window, const std::string& caption) {
  display_->SetCaption(window, caption);
  captions_[window] = caption;
}

void ScreenTest::Destroy(WindowHandle window) {
  display_->DestroyWindow(window);
  captions_.erase(window);
  pictures_.erase(window);
}

DesktopWindow ScreenTest::On(WindowHandle window) const {
  const auto caption = captions_.find(window);
  return {window, caption == captions_.end() ? std::string() : caption->second};
}

// The picture is in device pixels: a client area of 300 x 200 at a scale of 2 gives 600 x 400.
// While that size stays the same the painted pixels are kept; a new size starts again in white.
TBitmap& ScreenTest::Picture(WindowHandle window) {
  TBitmap& picture = pictures_[window];
  const TSize size = display_->Scale(window).Device(display_->ClientSize(window));
  if (picture.Width() != size.Width || picture.Height() != size.Height) {
    picture.SetSize(size.Width, size.Height);
    picture.Canvas().FillRect(picture.BoundsRect(), clWhite);
  }
  return picture;
}

void ScreenTest::Present(WindowHandle window, std::span<const TRect> changed) {
  display_->Present(window, Picture(window), changed);
}

void ScreenTest::Answer(const DisplayEvent& event) {
  if (event.Kind != EventKind::Exposed && event.Kind != EventKind::Resized &&
      event.Kind != EventKind::Rescaled)
    return;
  // An event may still come for a window already destroyed; Picture would make a new entry for it
  // and ask the display about a handle that is gone.
  if (!captions_.contains(event.Window)) return;
  const TRect all = Picture(event.Window).BoundsRect();
  Present(event.Window, {&all, 1});
}

void ScreenTest::HandleEventsFor(Milliseconds time) {
  const TimePoint until = display_->Now() + time;
  while (const auto event = display_->WaitEvent({until})) {
    events_.push_back(*event);
    Answer(*event);
  }
}

bool ScreenTest::HoldsWithin(const std::function<bool()>& condition, Milliseconds time) {
  const TimePoint until = display_->Now() + time;
  // The condition is tested before the first wait and again after each event, so one that already
  // holds takes nothing from the display's queue.
  while (!condition()) {
    const auto event = display_->WaitEvent({until});
    if (!event) return false;
    events_.push_back(*event);
    Answer(*event);
  }
  return true;
}

// One deadline for the whole wait: events that keep coming without the
// condition ever holding are as much a failure as no events at all.
void ScreenTest::WaitUntil(const std::function<bool()>& condition, const std::string& what) {
  if (HoldsWithin(condition, kGiveUp)) return;
  std::ostringstream seen;
  for (const DisplayEvent& e : events_)
    seen << " " << int(e.Kind) << "@" << e.Window << "(" << e.X << "," << e.Y << ")";
  FAIL() << "gave up waiting for " << what << "; seen:" << seen.str();
}

bool ScreenTest::Seen(WindowHandle window, EventKind kind) const {
  return LastSeen(window, kind).has_value();
}

std::optional<DisplayEvent> ScreenTest::LastSeen(WindowHandle window, EventKind kind) const {
  for (auto e = events_.rbegin(); e != events_.rend(); ++e)
    if (e->Window == window && e->Kind == kind) return *e;
  return std::nullopt;
}

// Only events recorded after the call count. With 5 already in events_ the search starts at index
// 5, so an earlier event of the same kind does not end the wait.
DisplayEvent ScreenTest::WaitFor(WindowHandle window, EventKind kind) {
  const std::size_t from = events_.size();
  auto found = [&]() -> const DisplayEvent* {
    for (std::size_t i = from; i < events_.size(); ++i)
      if (events_[i].Window == window && events_[i].Kind == kind) return &events_[i];
    return nullptr;
  };
  WaitUntil([&] { return found() != nullptr; },
            "event " + std::to_string(int(kind)) + " of window " + std::to_string(window));
  // Looked up afresh, as a growing events_ may move its elements. After a failed wait the caller
  // gets a default event and runs on, since FAIL leaves only WaitUntil.
  return found() ? *found() : DisplayEvent{};
}

void ScreenTest::ShowAndSettle(WindowHandle window) {
  display_->ShowWindow(window, ShowState::Normal);
  WaitUntil(
      [&] {
        // Seen searches the whole record, so events from before this call count too. Under openbox
        // a Resized event is awaited as well.
        return Seen(window, EventKind::Activated) &&
               (!WindowManagerRuns() || Seen(window, EventKind::Resized));
      },
      "the window shown, focused and framed");
}

}  // namespace harbor::testing
