// The real display, with or without a window manager:
// what reaches the screen, what the window manager reads, and the events.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "display/screen/ScreenFixture.h"
#include "display/screen/XTools.h"
#include "support/PixelMatch.h"

namespace harbor::testing {
namespace {

using ScreenDisplay = ScreenTest;

Pixel First(int x, int y) {
  return PixelFromRGB(std::uint8_t(3 * x), std::uint8_t(5 * y), std::uint8_t(x ^ y));
}
Pixel Second(int x, int y) {
  return ~First(x, y) & 0x00FFFFFF;
}

void Paint(TBitmap& picture, TSize size, Pixel (*pattern)(int, int)) {
  picture.SetSize(size.Width, size.Height);
  for (int y = 0; y < size.Height; ++y)
    for (int x = 0; x < size.Width; ++x) picture.ScanLine(y)[x] = pattern(x, y);
  picture.Changed();
}

::testing::AssertionResult ShowsOnScreen(unsigned long xid, TSize size,
                                         const std::function<Pixel(int, int)>& expected) {
  const Screenshot shot = Capture(xid);
  TBitmap captured;
  captured.Assign(shot.Width, shot.Height, shot.Pixels, nullptr);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size.Height; ++y)
    for (int x = 0; x < size.Width; ++x) pixels.push_back(expected(x, y));
  return HasPixels(captured, size.Width, size.Height, pixels);
}

TEST_F(ScreenDisplay, PresentsThePixelsAndOnlyTheChangedRectangles) {
  const WindowHandle window = Open("pixels", Bounds(40, 30, 200, 150));
  ShowAndSettle(window);
  const TSize size = Screen().ClientSize(window);
  const unsigned long xid = XWindowOf(window);

  TBitmap client;
  Paint(client, size, First);
  const TRect all = client.BoundsRect();
  Screen().Present(window, client, {&all, 1});
  EXPECT_TRUE(ShowsOnScreen(xid, size, First));

  Paint(client, size, Second);
  const TRect changed[] = {{10, 5, 60, 25}, {100, 90, size.Width + 20, size.Height + 20}};
  Screen().Present(window, client, changed);
  EXPECT_TRUE(ShowsOnScreen(xid, size, [&](int x, int y) {
    const bool inside = changed[0].Contains(x, y) || changed[1].Contains(x, y);
    return inside ? Second(x, y) : First(x, y);
  }));
}

TEST_F(ScreenDisplay, CaptionClassAndIconAreWhatTheWindowManagerReads) {
  TBitmap icon;
  Paint(icon, {48, 48}, First);
  const WindowHandle window = Open("Движение судна", Bounds(241, 190, 372, 292), 0, &icon);
  const unsigned long xid = XWindowOf(window);
  EXPECT_EQ(Property(xid, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"Движение судна\"");
  EXPECT_EQ(Property(xid, "WM_CLASS"), "WM_CLASS(STRING) = \"seablit\", \"seablit\"");
  EXPECT_NE(Property(xid, "_NET_WM_ICON").find("Icon (48 x 48)"), std::string::npos);
  // A window given no icon has none: the display has none of its own.
  const WindowHandle plain = Open("plain", Bounds(100, 100, 200, 100));
  EXPECT_EQ(Property(XWindowOf(plain), "_NET_WM_ICON"), "_NET_WM_ICON:  not found.");

  Screen().SetCaption(window, "Шторм");
  EXPECT_EQ(Property(xid, "_NET_WM_NAME"), "_NET_WM_NAME(UTF8_STRING) = \"Шторм\"");
}

TEST_F(ScreenDisplay, AnOwnedWindowIsADialogTransientForItsOwner) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  const WindowHandle box = Open("seablit", Bounds(150, 150, 200, 100), main);
  const unsigned long box_xid = XWindowOf(box);
  EXPECT_EQ(Property(box_xid, "WM_TRANSIENT_FOR"),
            "WM_TRANSIENT_FOR(WINDOW): window id # " + Hex(XWindowOf(main)));
  EXPECT_EQ(Property(box_xid, "_NET_WM_WINDOW_TYPE"),
            "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG");
  EXPECT_EQ(Property(XWindowOf(main), "_NET_WM_WINDOW_TYPE"),
            "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL");
}

// The way the layer uses a message box: shown and focused over its owner,
// then destroyed, with the focus handed back.
TEST_F(ScreenDisplay, FocusMovesToABoxAndBack) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  ShowAndSettle(main);
  ForgetEvents();

  const WindowHandle box = Open("seablit", Bounds(150, 150, 200, 100), main);
  Screen().ShowWindow(box, ShowState::Normal);
  Screen().FocusWindow(box);
  WaitUntil([&] { return Seen(main, EventKind::Deactivated) && Seen(box, EventKind::Activated); },
            "the box taking the focus");

  ForgetEvents();
  Screen().DestroyWindow(box);
  Screen().FocusWindow(main);
  WaitFor(main, EventKind::Activated);
}

TEST_F(ScreenDisplay, MouseEventsCarryTheClientPlace) {
  const WindowHandle window = Open("mouse", Bounds(50, 50, 300, 200));
  ShowAndSettle(window);
  const std::string xid = Hex(XWindowOf(window));

  Shell("xdotool mousemove --window " + xid + " 30 40");
  const DisplayEvent moved = WaitFor(window, EventKind::MouseMove);
  EXPECT_EQ(moved.X, 30);
  EXPECT_EQ(moved.Y, 40);

  const std::pair<const char*, MouseButton> buttons[] = {
      {"1", MouseButton::Left}, {"2", MouseButton::Middle}, {"3", MouseButton::Right}};
  for (const auto& [button, expected] : buttons) {
    SCOPED_TRACE(std::string("button ") + button);
    Shell(std::string("xdotool click ") + button);
    for (const EventKind kind : {EventKind::MouseDown, EventKind::MouseUp}) {
      const DisplayEvent event = WaitFor(window, kind);
      EXPECT_EQ(event.Button, expected);
      EXPECT_EQ(event.X, 30);
      EXPECT_EQ(event.Y, 40);
    }
  }
  // X reports the wheel as buttons 4 (away from the user) and 5.
  for (const auto& [button, notches] : {std::pair{"4", 1}, std::pair{"5", -1}}) {
    SCOPED_TRACE(std::string("wheel button ") + button);
    Shell(std::string("xdotool click ") + button);
    const DisplayEvent event = WaitFor(window, EventKind::Wheel);
    EXPECT_EQ(event.WheelY, notches);
    EXPECT_EQ(event.X, 30);
    EXPECT_EQ(event.Y, 40);
  }
}

TEST_F(ScreenDisplay, KeysReachTheFocusedWindow) {
  const WindowHandle window = Open("keys", Bounds(50, 50, 300, 200));
  ShowAndSettle(window);
  struct Case {
    const char* keys;
    Key expected;
    bool shift;
  };
  const Case cases[] = {{"Return", Key::Enter, false},
                        {"space", Key::Space, false},
                        {"Escape", Key::Escape, false},
                        {"shift+Tab", Key::Tab, true},
                        {"Left", Key::Left, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Shell(std::string("xdotool key ") + c.keys);
    DisplayEvent event;
    do {
      event = WaitFor(window, EventKind::KeyDown);
    } while (event.KeyCode == Key::Other && !HasFatalFailure());
    EXPECT_EQ(event.KeyCode, c.expected);
    EXPECT_EQ(event.Shift, c.shift);
  }
}

long VoluntaryContextSwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

// A wait that polled would wake hundreds of times in 300 ms; one that sleeps
// wakes a few times at most. Counting the wake-ups does not depend on how
// fast the machine is.
TEST_F(ScreenDisplay, WaitingSleepsUntilTheDeadline) {
  for (const bool with_window : {false, true}) {
    SCOPED_TRACE(with_window ? "with a window" : "without a window");
    if (with_window) ShowAndSettle(Open("waiting", Bounds(50, 50, 200, 100)));
    const TimePoint deadline = Screen().Now() + Milliseconds(300);
    const long before = VoluntaryContextSwitches();
    int events = 0;
    while (Screen().WaitEvent({deadline})) ++events;
    const long wake_ups = VoluntaryContextSwitches() - before;

    EXPECT_GE(Screen().Now(), deadline);
    EXPECT_LT(wake_ups, 30 + 2 * events);
  }
}

// SIGINT, SIGTERM and SIGHUP end the session. A signal ends a wait at once,
// and one that came before the wait is not lost.
TEST_F(ScreenDisplay, SignalsEndTheSession) {
  enum class When { BeforeTheWait, DuringTheWait };
  for (const bool with_window : {false, true}) {
    if (with_window) ShowAndSettle(Open("signals", Bounds(50, 50, 200, 100)));
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      for (const When when : {When::BeforeTheWait, When::DuringTheWait}) {
        SCOPED_TRACE(std::string(strsignal(signal)) +
                     (when == When::BeforeTheWait ? ", before the wait" : ", during the wait") +
                     (with_window ? ", with a window" : ", without a window"));
        std::thread sender;
        if (when == When::BeforeTheWait) {
          std::raise(signal);
        } else {
          sender = std::thread([waiter = pthread_self(), signal] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pthread_kill(waiter, signal);
          });
        }
        // Far beyond any delivery: a wait that reaches it was not ended by the signal.
        const TimePoint deadline = Screen().Now() + Milliseconds(20000);
        std::optional<DisplayEvent> event;
        do {
          event = Screen().WaitEvent({deadline});
        } while (event && event->Kind != EventKind::Quit);
        if (sender.joinable()) sender.join();
        ASSERT_TRUE(event.has_value()) << "the wait ran to its deadline";
        EXPECT_EQ(event->Kind, EventKind::Quit);
        EXPECT_LT(Screen().Now(), deadline) << "the quit came only with the deadline";
      }
    }
  }
}

TEST_F(ScreenDisplay, ScreenRectIsTheWholeScreenWithoutPanels) {
  const Geometry root = ScreenGeometry();
  EXPECT_EQ(Screen().ScreenRect(), Bounds(0, 0, root.Width, root.Height));
}

}  // namespace
}  // namespace harbor::testing
