// The real displays, each on its desktop: what reaches the screen, what the
// desktop reads of the windows, and the events its user makes. The same
// tests run on an X server with and without a window manager and on a
// Wayland compositor; what a desktop cannot tell is skipped there, saying
// why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

#include "display/screen/ScreenFixture.h"
#include "support/PixelMatch.h"

namespace harbor::testing {
namespace {

using ::testing::ElementsAre;

class ScreenDisplay : public ScreenTest {
 protected:
  // Moves the pointer over the window until the window hears it there. A
  // desktop may say where a window it has just shown will be before it is
  // there, or move it again once it is: a move that ends elsewhere in the
  // window is made again.
  void MovePointer(WindowHandle window, int x, int y) {
    const auto there = [&] {
      const auto moved = LastSeen(window, EventKind::MouseMove);
      return moved && moved->X == x && moved->Y == y;
    };
    for (int tries = 0; tries < 10 && !there(); ++tries) {
      Desktop().MovePointer(On(window), x, y);
      HoldsWithin(there, Milliseconds(1500));
    }
    WaitUntil(there, "the pointer at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  }
  // Where the window last heard the pointer.
  TPoint PointerPlace(WindowHandle window) const {
    const auto moved = LastSeen(window, EventKind::MouseMove);
    return moved ? TPoint{moved->X, moved->Y} : TPoint{-1, -1};
  }
  // The next key the window hears of other than a modifier.
  DisplayEvent NextKey(WindowHandle window) {
    DisplayEvent event;
    do {
      event = WaitFor(window, EventKind::KeyDown);
    } while (event.KeyCode == Key::Other && !HasFatalFailure());
    return event;
  }
  // A compositor shows a picture with the next frame it draws, and lets the
  // display commit another only once it has: the screen is looked at again,
  // for a while, the display's events handled in between, until it shows the
  // picture.
  ::testing::AssertionResult ShowsOnScreen(WindowHandle window, const TBitmap& picture) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) pixels.push_back(picture.ScanLine(y)[x]);
    ::testing::AssertionResult shows = ::testing::AssertionFailure();
    for (int tries = 0; tries < 50 && !shows; ++tries) {
      if (tries) HandleEventsFor(Milliseconds(100));
      const Screenshot shot = Desktop().Capture(On(window));
      TBitmap captured;
      captured.Assign(shot.Width, shot.Height, shot.Pixels, nullptr);
      shows = HasPixels(captured, picture.Width(), picture.Height(), pixels);
    }
    return shows;
  }
};

Pixel First(int x, int y) {
  return PixelFromRGB(std::uint8_t(3 * x), std::uint8_t(5 * y), std::uint8_t(x ^ y));
}
Pixel Second(int x, int y) { return ~First(x, y) & 0x00FFFFFF; }
Pixel Third(int x, int y) {
  return PixelFromRGB(std::uint8_t(x + y), std::uint8_t(7 * x), std::uint8_t(11 * y));
}

// Paints the pattern inside the rectangles alone, as the layer changes a
// window's picture between two presents.
void Paint(TBitmap& picture, Pixel (*pattern)(int, int), std::span<const TRect> within) {
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      for (const TRect& r : within)
        if (r.Contains(x, y)) picture.ScanLine(y)[x] = pattern(x, y);
  picture.Changed();
}

// The whole picture, then rounds of rectangles: a display that keeps more
// than one picture of the window (as the Wayland display does, while the
// compositor reads one) must bring each up to date with what it missed.
// The rectangles are in device pixels: odd ones fall inside a unit of a
// compositor at a scale of 2.
TEST_F(ScreenDisplay, PresentsThePixelsThenTheChangedRectangles) {
  const WindowHandle window = Open("pixels", Bounds(40, 30, 200, 150));
  ShowAndSettle(window);
  TBitmap& picture = Picture(window);
  const TRect all = picture.BoundsRect();
  Paint(picture, First, {&all, 1});
  Present(window, {&all, 1});
  EXPECT_TRUE(ShowsOnScreen(window, picture));

  struct Round {
    Pixel (*pattern)(int, int);
    std::vector<TRect> changed;
  };
  const Round rounds[] = {
      {Second, {{10, 5, 60, 25}, {100, 90, all.Right + 20, all.Bottom + 20}}},
      {Third, {{0, 0, 31, 31}, {51, 11, 52, 140}}},
      {First, {{21, 21, 121, 61}}},
      {Second, {{1, 1, 2, 2}}},
  };
  for (const Round& round : rounds) {
    SCOPED_TRACE("round " + std::to_string(&round - rounds));
    Paint(picture, round.pattern, round.changed);
    Present(window, round.changed);
    EXPECT_TRUE(ShowsOnScreen(window, picture));
  }
}

// The desktop shows the client area at the size the display says it has.
TEST_F(ScreenDisplay, TheClientAreaIsWhatTheDesktopShows) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  ShowAndSettle(main);
  EXPECT_EQ(Desktop().ShownSize(On(main)), Screen().ClientSize(main));
  const WindowHandle box = Open("box", Bounds(150, 150, 200, 100), main);
  ShowAndSettle(box);
  EXPECT_EQ(Desktop().ShownSize(On(box)), Screen().ClientSize(box));
}

// The title in UTF-8, and the name the desktop finds the program's entry
// (and so its icon) by.
TEST_F(ScreenDisplay, TitleAndApplicationAreWhatTheDesktopShows) {
  const WindowHandle window = Open("Движение судна", Bounds(241, 190, 372, 292));
  ShowAndSettle(window);
  EXPECT_THAT(Desktop().Titles(), ElementsAre("Движение судна"));
  EXPECT_EQ(Desktop().AppId(On(window)), "seablit");

  SetCaption(window, "Шторм");
  EXPECT_THAT(Desktop().Titles(), ElementsAre("Шторм"));
  EXPECT_EQ(Desktop().AppId(On(window)), "seablit");
}

TEST_F(ScreenDisplay, AnOwnedWindowIsItsOwnersChild) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  ShowAndSettle(main);
  const WindowHandle box = Open("box", Bounds(150, 150, 200, 100), main);
  ShowAndSettle(box);
  const Ownership ownership = Desktop().OwnershipOf(On(box), On(main));
  if (ownership == Ownership::CannotTell)
    GTEST_SKIP() << "the desktop does not say whose a window is";
  EXPECT_EQ(ownership, Ownership::Child);
  EXPECT_EQ(Desktop().OwnershipOf(On(main), On(box)), Ownership::NotAChild);
}

// A box has a fixed size: it asks the desktop for it, and where the
// desktop is asked to resize it, it keeps it.
TEST_F(ScreenDisplay, AFixedSizeWindowKeepsItsSize) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  ShowAndSettle(main);
  const WindowHandle box = Open("box", Bounds(150, 150, 200, 100), main);
  ShowAndSettle(box);
  const TSize size = Screen().ClientSize(box);

  const std::optional<SizeLimits> limits = Desktop().Limits(On(box));
  if (limits) {
    EXPECT_EQ(limits->Least, size);
    EXPECT_EQ(limits->Most, size);
  }
  ForgetEvents();
  if (Desktop().AskToResize(On(box), {size.Width + 100, size.Height + 60})) {
    // What the desktop sent the box before it took the focus away has come
    // once the box hears it lost the focus.
    Desktop().Focus(On(main));
    WaitFor(box, EventKind::Deactivated);
    EXPECT_FALSE(Seen(box, EventKind::Resized));
    EXPECT_EQ(Screen().ClientSize(box), size);
    EXPECT_EQ(Desktop().ShownSize(On(box)), size);
  } else if (!limits) {
    GTEST_SKIP() << "the desktop neither says nor is asked what size a window may have";
  }
}

// The way the layer uses a message box: shown and focused over its owner,
// then destroyed, with the focus handed back.
TEST_F(ScreenDisplay, FocusMovesToABoxAndBack) {
  const WindowHandle main = Open("main", Bounds(100, 100, 300, 200));
  ShowAndSettle(main);
  EXPECT_TRUE(Desktop().Focused(On(main)));
  ForgetEvents();

  const WindowHandle box = Open("box", Bounds(150, 150, 200, 100), main);
  Screen().ShowWindow(box, ShowState::Normal);
  Screen().FocusWindow(box);
  WaitUntil([&] { return Seen(main, EventKind::Deactivated) && Seen(box, EventKind::Activated); },
            "the box taking the focus");
  EXPECT_TRUE(Desktop().Focused(On(box)));
  EXPECT_FALSE(Desktop().Focused(On(main)));

  ForgetEvents();
  Destroy(box);
  Screen().FocusWindow(main);
  WaitFor(main, EventKind::Activated);
  EXPECT_TRUE(Desktop().Focused(On(main)));
}

// A place in units, whatever the output's scale: the place where the window
// heard the pointer last (a desktop that moves the window under the pointer
// tells it the pointer's new place before the press).
TEST_F(ScreenDisplay, MouseEventsCarryTheClientPlace) {
  const WindowHandle window = Open("mouse", Bounds(50, 50, 300, 200));
  ShowAndSettle(window);

  MovePointer(window, 31, 41);

  for (const MouseButton button : {MouseButton::Left, MouseButton::Middle, MouseButton::Right}) {
    SCOPED_TRACE("button " + std::to_string(int(button)));
    Desktop().Click(button);
    for (const EventKind kind : {EventKind::MouseDown, EventKind::MouseUp}) {
      const DisplayEvent event = WaitFor(window, kind);
      EXPECT_EQ(event.Button, button);
      EXPECT_EQ((TPoint{event.X, event.Y}), PointerPlace(window));
    }
  }
  for (const int notches : {1, -1}) {
    SCOPED_TRACE("wheel " + std::to_string(notches));
    Desktop().Wheel(notches);
    const DisplayEvent event = WaitFor(window, EventKind::Wheel);
    EXPECT_EQ(event.WheelY, notches);
    EXPECT_EQ(event.WheelX, 0);
    EXPECT_EQ((TPoint{event.X, event.Y}), PointerPlace(window));
  }
}

TEST_F(ScreenDisplay, KeysReachTheFocusedWindow) {
  const WindowHandle window = Open("keys", Bounds(50, 50, 300, 200));
  ShowAndSettle(window);
  struct Case {
    KeyChord keys;
    Key expected;
  };
  const Case cases[] = {{{"Return"}, Key::Enter},
                        {{"space"}, Key::Space},
                        {{"Escape"}, Key::Escape},
                        {{"Tab", true}, Key::Tab},
                        {{"Left"}, Key::Left}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys.Key + (c.keys.Shift ? " with Shift" : ""));
    const auto typing = Desktop().Type(c.keys);
    const DisplayEvent event = NextKey(window);
    typing->Finish(Milliseconds(10000));
    EXPECT_EQ(event.KeyCode, c.expected);
    EXPECT_EQ(event.Shift, c.keys.Shift);
    EXPECT_FALSE(event.Alt);
  }
}

// The keyboard's close command is the window manager's where one runs (it
// asks the program to close the window), and otherwise a key like another.
TEST_F(ScreenDisplay, AltF4ClosesThroughTheWindowManagerOrIsAKey) {
  const WindowHandle window = Open("keys", Bounds(50, 50, 300, 200));
  ShowAndSettle(window);
  const auto typing = Desktop().Type({"F4", false, true});
  if (WindowManagerRuns()) {
    WaitFor(window, EventKind::CloseRequested);
  } else {
    const DisplayEvent event = NextKey(window);
    EXPECT_EQ(event.KeyCode, Key::F4);
    EXPECT_TRUE(event.Alt);
  }
  typing->Finish(Milliseconds(10000));
}

TEST_F(ScreenDisplay, ClosingThroughTheDesktopOnlyAsksTheProgram) {
  const WindowHandle window = Open("closing", Bounds(60, 60, 300, 200));
  ShowAndSettle(window);
  if (!Desktop().AskToClose(On(window)))
    GTEST_SKIP() << "without a window manager nothing closes a window for the user";
  WaitFor(window, EventKind::CloseRequested);
  EXPECT_TRUE(Desktop().Shows(On(window)));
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
  const TSize screen = Desktop().ScreenSize();
  EXPECT_EQ(Screen().ScreenRect(), Bounds(0, 0, screen.Width, screen.Height));
}

}  // namespace
}  // namespace harbor::testing
