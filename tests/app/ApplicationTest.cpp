#include <gtest/gtest.h>

#include <clocale>

#include "support/PixelMatch.h"
#include "support/TestForm.h"
#include "harbor/text/FontSize.h"
#include "harbor/widgets/MessageBoxView.h"

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

// Directories go first, then everything from the first dot: "/opt/x.y/SEA.BLIT.old" becomes
// "SEA.BLIT.old", then "SEA", then "Sea". The dot in "x.y" does not count. A name that starts with
// a dot, or a path that ends in a slash, leaves an empty title.
TEST(ApplicationTitle, IsTheFileNameCutAtItsFirstDotAndLowerCasedAfterItsFirstCharacter) {
  // The Cyrillic case needs a UTF-8 character type. setlocale returns null where the system has no
  // such locale, and the test then stops here instead of reporting a wrong title.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin/seablit", "seablit"},
      {"seaslide", "seaslide"},
      {"./SeaBlit.exe", "Seablit"},
      {"/opt/x.y/SEA.BLIT.old", "Sea"},
      {"/opt/bin/.hidden", ""},
      {"/opt/bin/", ""},
      {"/opt/СУДНО", "Судно"},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(ApplicationTitle(path), title) << path;
}

// The bounds are checked again as the outer rectangle of the window, and the three handlers feed
// the counters of the form. There is no timer, so nothing but the queued steps happens during a
// run.
constexpr const char* kPlainForm = R"(Form1: TTestForm
  Left = 100
  Top = 50
  Width = 300
  Height = 200
  Caption = "Окно"
  OnActivate = Activate
  OnCreate = Create
  OnClose = Closing
)";

TEST(Application, ShowsTheMainFormActivatesItOnceAndEndsWithZeroWhenItIsClosed) {
  // No focus from the display: showing the window is what activates it.
  HeadlessDisplay::Options options;
  options.ActivateOn = HeadlessDisplay::Activation::ByTestOnly;
  // The frame takes 4 pixels from the left, right and bottom and 20 from the top, which gives the
  // client size checked at the end.
  options.Frame = {4, 20, 4, 4};
  HeadlessDisplay display(ForTest(options));
  TApplication application(display, "/usr/bin/seatest");
  auto& form = application.CreateForm<TTestForm>(kPlainForm);
  EXPECT_EQ(form.Creations, 1);
  EXPECT_EQ(form.Activations, 0);

  const WindowHandle window = form.Handle();
  // Activation was raised when the window was shown. Neither coming back from an icon here nor
  // regaining the focus in the next step may raise it again.
  display.At(100ms, [&](HeadlessDisplay& d) {
    EXPECT_EQ(form.Activations, 1);
    d.Minimize(window);
    d.Restore(window);
  });
  display.At(200ms, [&](HeadlessDisplay& d) {
    d.Deactivate(window);
    d.Activate(window);
  });
  // Two requests arrive in one step, as from an impatient user. The form must be closed once all
  // the same.
  display.At(300ms, [&](HeadlessDisplay& d) {
    d.RequestClose(window);
    d.RequestClose(window);
  });
  EXPECT_EQ(application.Run(), 0);

  EXPECT_EQ(form.Activations, 1);
  EXPECT_EQ(form.Closes, 1);
  // The loop ends with the close request itself, so the simulated clock stands at that step.
  EXPECT_EQ(display.Elapsed(), 300ms);
  const auto& state = display.Window(window);
  EXPECT_EQ(state.Params.Caption, "Окно");
  EXPECT_EQ(state.Params.ClassName, "seatest");
  EXPECT_EQ(state.Params.Outer, Bounds(100, 50, 300, 200));
  // The outer width of 300 less 4 + 4 gives 292, and the height of 200 less 20 + 4 gives 176.
  EXPECT_EQ(state.Screen.Width(), 292);
  EXPECT_EQ(state.Screen.Height(), 176);
}

// Closing the form ends Run but leaves the window in place; the destructor of the application
// destroys it. The display is declared outside the block so that it outlives the application and
// can still be asked about the window.
TEST(Application, TheWindowGoesWithTheApplicationObject) {
  HeadlessDisplay display{ForTest()};
  WindowHandle window = 0;
  {
    TApplication application(display, "t");
    window = application.CreateForm<TTestForm>(kPlainForm).Handle();
    display.At(10ms, [&](HeadlessDisplay& d) { d.RequestClose(window); });
    application.Run();
    EXPECT_FALSE(display.Window(window).Destroyed);
  }
  EXPECT_TRUE(display.Window(window).Destroyed);
}

TEST(Application, AMinimisedStartActivatesNothingUntilTheUserRestoresTheWindow) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "t");
  auto& form = application.CreateForm<TTestForm>(kPlainForm);
  display.At(500ms, [&](HeadlessDisplay& d) {
    EXPECT_EQ(form.Activations, 0);
    EXPECT_EQ(d.Window(form.Handle()).State, ShowState::Minimized);
    d.Restore(form.Handle());
  });
  // Nothing closes the form in this test, so the run needs an end of its own, after the restore at
  // 500 ms.
  display.EndAt(600ms);
  application.Run(ShowState::Minimized);
  EXPECT_EQ(form.Activations, 1);
}

// The ticks run from the start, also while the window manager keeps the
// window as an icon; the window becomes active only when the user brings it
// up, and a close request or a signal meanwhile ends the program at once.
TEST(Application, AWindowTheWindowManagerKeepsAsAnIconTicksAndActivatesWhenRestored) {
  const char* form_with_timer = R"(Form1: TTestForm
  Left = 100
  Top = 50
  Width = 300
  Height = 200
  OnActivate = Activate
  OnClose = Closing

  Timer1: TTimer
    Interval = 100
    OnTimer = Tick
)";
  enum class Then { Restore, Close, Quit };
  const std::pair<const char*, Then> cases[] = {
      {"restored", Then::Restore}, {"closed", Then::Close}, {"signalled", Then::Quit}};
  for (const auto& [name, then] : cases) {
    SCOPED_TRACE(name);
    HeadlessDisplay::Options options;
    // Here Run is called without a show state and the display makes the window an icon by itself,
    // unlike the test above, where the program asks for it.
    options.StartIconic = true;
    HeadlessDisplay display(ForTest(options));
    TApplication application(display, "t");
    auto& form = application.CreateForm<TTestForm>(form_with_timer);
    display.At(1050ms, [&](HeadlessDisplay& d) {
      // Ticks fall at 100, 200 and so on up to 1000 ms, which makes ten by 1050 ms. The step sits
      // between two ticks so that the count does not hang on which of them comes first.
      EXPECT_EQ(form.TickTimes.size(), 10u);
      EXPECT_EQ(form.Activations, 0);
      if (then == Then::Restore) d.Restore(form.Handle());
      if (then == Then::Close) d.RequestClose(form.Handle());
      if (then == Then::Quit) d.Post(DisplayEvent{EventKind::Quit});
    });
    display.EndAt(1100ms);
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(form.Activations, then == Then::Restore ? 1 : 0);
    EXPECT_EQ(form.Closes, then == Then::Close ? 1 : 0);
    // A close or quit ends the loop at the step that posted it. After a restore the program goes
    // on until the end set for the display.
    EXPECT_EQ(display.Elapsed(), then == Then::Restore ? 1100ms : 1050ms);
  }
}

// Quit is an orderly end, with code 0, but the form gets no close event. A handler for closing
// cannot be relied on to run after a signal.
TEST(Application, ASignalEndsTheLoopWithoutClosingTheForm) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "t");
  auto& form = application.CreateForm<TTestForm>(kPlainForm);
  display.At(100ms, [](HeadlessDisplay& d) { d.Post(DisplayEvent{EventKind::Quit}); });
  EXPECT_EQ(application.Run(), 0);
  EXPECT_EQ(display.Elapsed(), 100ms);
  EXPECT_EQ(form.Closes, 0);
}

// The code is what tells a lost display from a normal end, since Run returns in both cases.
TEST(Application, LosingTheDisplayEndsWithANonZeroCode) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "t");
  application.CreateForm<TTestForm>(kPlainForm);
  display.At(100ms, [](HeadlessDisplay& d) { d.Post(DisplayEvent{EventKind::DisplayLost}); });
  EXPECT_EQ(application.Run(), 1);
}

TEST(FailureBox, IsModalOverTheMainFormAndTheMainFormTakesNoInputWhileItIsUp) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "/usr/bin/seatest");
  auto& form = application.CreateForm<TTestForm>(kPlainForm);
  // The exception leaves the activation handler, and the application turns it into a box instead
  // of letting it end the program.
  form.OnActivated = [] { throw EFOpenError("Cannot open file \"/x/sea.bmp\". No such file or directory"); };
  WindowHandle box = 0;
  display.At(100ms, [&](HeadlessDisplay& d) {
    box = d.FindOwnedBy(form.Handle());
    // A fatal assertion inside a lambda returns from the lambda alone. It guards the lookups of
    // the box below it, while the later steps still run.
    ASSERT_NE(box, 0u);
    EXPECT_EQ(d.Window(box).Params.Caption, "seatest");
    EXPECT_TRUE(d.Window(box).Visible);
    EXPECT_EQ(d.Focused(), box);
    d.RequestClose(form.Handle());  // ignored: the box is up
    d.Activate(form.Handle());      // hands the focus back to the box
  });
  display.At(200ms, [&](HeadlessDisplay& d) {
    // Both attempts on the main form from the step before are judged here: the close request was
    // dropped, not put off, and the focus is with the box.
    EXPECT_EQ(form.Closes, 0);
    EXPECT_EQ(d.Focused(), box);
    d.PressKey(box, Key::Tab);  // not a dismissing key
  });
  display.At(300ms, [&](HeadlessDisplay& d) {
    EXPECT_NE(d.FindOwnedBy(form.Handle()), 0u);
    d.PressKey(box, Key::Space);
  });
  display.At(400ms, [&](HeadlessDisplay& d) {
    EXPECT_EQ(d.FindOwnedBy(form.Handle()), 0u);
    // With the box gone the focus must be back on the form, which now takes the close request it
    // ignored earlier.
    EXPECT_EQ(d.Focused(), form.Handle());
    d.RequestClose(form.Handle());
  });
  EXPECT_EQ(application.Run(), 0);
  // The failed activation counts as the one activation; getting the focus back from the box does
  // not run the handler again.
  EXPECT_EQ(form.Activations, 1);
  EXPECT_EQ(form.Closes, 1);
}

// For a user who started the program from a terminal: the box's text on
// one line of standard error, signed with the application's title.
TEST(FailureBox, ItsTextAlsoGoesToStandardErrorAsOneLine) {
  HeadlessDisplay display;
  TApplication application(display, "/usr/bin/seatest");
  auto& form = application.CreateForm<TTestForm>(kPlainForm);
  // The message has a line break after its full stop and none at its end. On standard error the
  // break becomes a space and a full stop closes the line.
  form.OnActivated = [] { throw EFOpenError("Cannot open file \"/x/sea.bmp\".\nNo such file"); };
  display.At(100ms, [&](HeadlessDisplay& d) { d.PressKey(d.FindOwnedBy(form.Handle()), Key::Enter); });
  display.At(200ms, [&](HeadlessDisplay& d) { d.RequestClose(form.Handle()); });
  // If Enter failed to dismiss the box, the close request would be ignored and Run would go on.
  // This end turns that into a failed test instead of a hang.
  display.EndAt(1s);
  ::testing::internal::CaptureStderr();
  // The capture has to begin before Run, because the text is written while the box is shown during
  // the run.
  EXPECT_EQ(application.Run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "seatest: Cannot open file \"/x/sea.bmp\". No such file.\n");
}

// Every window the application makes shows its icon, the failure box's as
// much as the main form's; an application without one gives none.
TEST(Application, ItsWindowsShowItsIconAndNoneWithoutOne) {
  for (const bool with_icon : {true, false}) {
    SCOPED_TRACE(with_icon ? "with an icon" : "without one");
    HeadlessDisplay display{ForTest()};
    TApplication application(display, "/usr/bin/seatest");
    if (with_icon) {
      application.Icon().SetSize(3, 2);
      // One pixel in the last column of the last row makes the icon differ from a blank one and
      // from its own mirror images. Pixels written through ScanLine are followed by Changed.
      application.Icon().ScanLine(1)[2] = 0x00123456;
      application.Icon().Changed();
    }
    auto& form = application.CreateForm<TTestForm>(kPlainForm);
    form.OnActivated = [] { throw EFOpenError("Cannot open file \"sea.bmp\"."); };
    display.At(100ms, [&](HeadlessDisplay& d) {
      const WindowHandle box = d.FindOwnedBy(form.Handle());
      ASSERT_NE(box, 0u);
      for (const WindowHandle window : {form.Handle(), box}) {
        const HeadlessDisplay::WindowState& state = d.Window(window);
        EXPECT_TRUE(SamePicture(state.Icon, application.Icon()));
        // The parameters must point at the copy kept with the window, not at the icon of the
        // application, and must be null when there is no icon. The picture comparison above holds
        // in both rounds.
        EXPECT_EQ(state.Params.Icon, with_icon ? &state.Icon : nullptr);
      }
      d.PressKey(box, Key::Enter);
    });
    display.At(200ms, [&](HeadlessDisplay& d) { d.RequestClose(form.Handle()); });
    display.EndAt(1s);
    EXPECT_EQ(application.Run(), 0);
  }
}

TEST(FailureBox, TheKeysOfAMessageBoxDismissIt) {
  struct Case {
    const char* name;
    Key key;
    bool alt;
    bool dismisses;
  };
  // Alt+F4 reaches the box only where no window manager takes it.
  const Case cases[] = {{"Enter", Key::Enter, false, true},   {"Space", Key::Space, false, true},
                        {"Escape", Key::Escape, false, true}, {"Alt+F4", Key::F4, true, true},
                        {"F4 alone", Key::F4, false, false},  {"Tab", Key::Tab, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDisplay display{ForTest()};
    TApplication application(display, "t");
    auto& form = application.CreateForm<TTestForm>(kPlainForm);
    form.OnActivated = [] { throw EReadError(); };
    display.At(100ms, [&](HeadlessDisplay& d) {
      // The event is built by hand because the Alt state has to be set along with the key.
      DisplayEvent key;
      key.Kind = EventKind::KeyDown;
      key.Window = d.FindOwnedBy(form.Handle());
      key.KeyCode = c.key;
      key.Alt = c.alt;
      d.Post(key);
    });
    display.At(200ms, [&](HeadlessDisplay& d) {
      EXPECT_EQ(d.FindOwnedBy(form.Handle()) == 0, c.dismisses);
      // Quit ends the run whether or not the box is still up, and does not close the form. A close
      // counted below could therefore come only from the key leaking through to the main form.
      d.Post(DisplayEvent{EventKind::Quit});
    });
    application.Run();
    EXPECT_EQ(form.Closes, 0);
  }
}

TEST(FailureBox, AClickOnOkDismissesItButAPressDraggedOffTheButtonDoesNot) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "t");
  auto& form = application.CreateForm<TTestForm>(kPlainForm);
  form.OnActivated = [] { throw EReadError(); };
  // The box lays itself out as this view does, with the same font.
  const auto font = Font::Open("MS Sans Serif", FontPixelSize(-11, 96));
  // The text has to be the message of EReadError, since the button's place is worked out from the
  // text and the font. The last check of the test confirms that this was the text shown.
  const TRect ok = MessageBoxView(*font, "Stream read error.").OkButtonRect();
  const int x = (ok.Left + ok.Right) / 2;
  const int y = (ok.Top + ok.Bottom) / 2;
  WindowHandle box = 0;
  display.At(100ms, [&](HeadlessDisplay& d) {
    box = d.FindOwnedBy(form.Handle());
    // The press starts in the middle of the button and is let go 5 pixels beyond its right edge,
    // which must count as a change of mind.
    d.MouseDown(box, x, y);
    d.MouseMove(box, ok.Right + 5, y);
    d.MouseUp(box, ok.Right + 5, y);
  });
  display.At(200ms, [&](HeadlessDisplay& d) {
    EXPECT_NE(d.FindOwnedBy(form.Handle()), 0u);
    d.Click(box, x, y);
  });
  display.At(300ms, [&](HeadlessDisplay& d) {
    EXPECT_EQ(d.FindOwnedBy(form.Handle()), 0u);
    d.RequestClose(form.Handle());
  });
  std::vector<std::string> shown;
  // The hook is set before Run because the box appears during it. One entry in the list also shows
  // that the message came up once.
  application.OnMessageShown = [&](const std::string& text) { shown.push_back(text); };
  EXPECT_EQ(application.Run(), 0);
  EXPECT_EQ(shown, std::vector<std::string>{"Stream read error."});
}

}  // namespace
}  // namespace harbor::testing

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

// At an output's scale the box keeps about its size in units and is laid
// out at the device's resolution, a font of the device's size drawing its
// text; a click on its button, in units, still hits it; shown at another
// scale, it lays itself out again.
TEST(FailureBox, IsLaidOutAtTheScaleItIsShownAt) {
  struct Sizes {
    TSize units;
    TSize pixels;
  };
  const auto box_at = [](double scale, double rescale_to) {
    HeadlessDisplay::Options options;
    options.Scale = scale;
    HeadlessDisplay display{ForTest(options)};
    TApplication application(display, "t");
    auto& form = application.CreateForm<TTestForm>(kPlainForm);
    form.OnActivated = [] { throw EReadError(); };
    Sizes first;
    Sizes after;
    display.At(100ms, [&](HeadlessDisplay& d) {
      const WindowHandle box = d.FindOwnedBy(form.Handle());
      first = {d.ClientSize(box), {d.Window(box).Screen.Width(), d.Window(box).Screen.Height()}};
      d.Rescale(box, rescale_to);
    });
    display.At(200ms, [&](HeadlessDisplay& d) {
      const WindowHandle box = d.FindOwnedBy(form.Handle());
      after = {d.ClientSize(box), {d.Window(box).Screen.Width(), d.Window(box).Screen.Height()}};
      const TRect ok = MessageBoxView(*Font::Open("MS Sans Serif", 11), "Stream read error.")
                           .OkButtonRect();
      d.Click(box, (ok.Left + ok.Right) / 2, (ok.Top + ok.Bottom) / 2);
    });
    display.At(300ms, [&](HeadlessDisplay& d) {
      EXPECT_EQ(d.FindOwnedBy(form.Handle()), 0u) << "the click missed the button";
      d.RequestClose(form.Handle());
    });
    application.Run();
    return std::pair{first, after};
  };
  const auto [one, one_again] = box_at(1.0, 1.0);
  const auto [two, two_at_one] = box_at(2.0, 1.0);
  EXPECT_EQ(two.pixels, (TSize{two.units.Width * 2, two.units.Height * 2}));
  EXPECT_NEAR(two.units.Width, one.units.Width, 3);
  EXPECT_NEAR(two.units.Height, one.units.Height, 3);
  EXPECT_EQ(two_at_one.units, two.units);
  EXPECT_EQ(two_at_one.pixels, two.units);
}

TEST(FailureBox, FillsTheClientItIsGivenWhenTheWindowManagerResizesIt) {
  HeadlessDisplay display{ForTest()};
  TApplication application(display, "t");
  auto& form = application.CreateForm<TTestForm>(kPlainForm);
  form.OnActivated = [] { throw EReadError(); };
  display.At(100ms, [&](HeadlessDisplay& d) {
    const WindowHandle box = d.FindOwnedBy(form.Handle());
    const TRect outer = d.Window(box).Outer;
    // The box grows by 4 pixels in height, so rows appear at the bottom that its first layout did
    // not cover.
    d.ResizeOuter(box, outer.Width(), outer.Height() + 4);
  });
  display.At(200ms, [&](HeadlessDisplay& d) {
    const WindowHandle box = d.FindOwnedBy(form.Handle());
    const TBitmap& screen = d.Window(box).Screen;
    EXPECT_EQ(screen.Height(), d.ClientSize(box).Height);
    const int bottom = screen.Height() - 1;
    // Both ends of the new bottom row must have the face colour, which shows that the background
    // was painted across the whole client.
    EXPECT_EQ(screen.ScanLine(bottom)[0], 0x00D4D0C8u);
    EXPECT_EQ(screen.ScanLine(bottom)[screen.Width() - 1], 0x00D4D0C8u);
    d.PressKey(box, Key::Enter);
    // The key has to come first: a close request is ignored while the box is up, and no EndAt
    // would stop this run.
    d.RequestClose(form.Handle());
  });
  application.Run();
}

}  // namespace
}  // namespace harbor::testing

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

TEST(Application, TheKeyboardsCloseCommandClosesTheWindowWhereNoWindowManagerTakesIt) {
  struct Case {
    const char* name;
    Key key;
    bool alt;
    int closes;
  };
  const Case cases[] = {{"Alt+F4", Key::F4, true, 1},
                        {"F4 alone", Key::F4, false, 0},
                        {"Alt+Escape", Key::Escape, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDisplay display{ForTest()};
    TApplication application(display, "t");
    auto& form = application.CreateForm<TTestForm>(kPlainForm);
    display.At(100ms, [&](HeadlessDisplay& d) {
      DisplayEvent key;
      key.Kind = EventKind::KeyDown;
      key.Window = form.Handle();
      key.KeyCode = c.key;
      key.Alt = c.alt;
      d.Post(key);
    });
    display.EndAt(200ms);
    application.Run();
    EXPECT_EQ(form.Closes, c.closes);
    // A key that closes the form ends the run at 100 ms. Any other leaves it to the end set at 200
    // ms, so the clock confirms the count of closes.
    EXPECT_EQ(display.Elapsed(), c.closes ? 100ms : 200ms);
  }
}

}  // namespace
}  // namespace harbor::testing
