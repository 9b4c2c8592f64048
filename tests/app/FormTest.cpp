/*
 * Checks what a form paints, when it repaints, how it scrolls and how it scales its controls. A
 * form is built from a text description on a simulated display; ticks of its timer or queued steps
 * then change it, and the tests compare the pixels shown, the rectangles last presented or the
 * bounds of the controls. Steps that look fall between ticks, so that the repaint caused by a tick
 * is done by then. The scroll tests share one form that is too wide for its window.
 */
#include <gtest/gtest.h>

#include "support/TestForm.h"
#include "support/ScreenCheck.h"

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

constexpr Pixel kFace = 0x00D4D0C8;  // the button face of the system colours
constexpr Pixel kRed = 0x00FF0000;
constexpr Pixel kBlue = 0x000000FF;

// Makes a picture of one colour. The rows are written directly, so Changed has to follow.
std::unique_ptr<TBitmap> Solid(int w, int h, Pixel pixel) {
  auto picture = std::make_unique<TBitmap>();
  picture->SetSize(w, h);
  for (int y = 0; y < h; ++y) std::fill_n(picture->ScanLine(y), w, pixel);
  picture->Changed();
  return picture;
}

// Image2 covers x 30 to 50 and y 20 to 40, wholly inside Image1, so the order of painting shows.
// Both fit the 200 by 100 client, which keeps scroll bars out of these tests.
constexpr const char* kTwoImages = R"(Form1: TTestForm
  Width = 200
  Height = 100
  Image1: TImage
    Left = 10
    Top = 10
    Width = 50
    Height = 40
  Image2: TImage
    Left = 30
    Top = 20
    Width = 20
    Height = 20
    Transparent = true
  Timer1: TTimer
    Interval = 100
    OnTimer = Tick
)";

// The order of the members matters: the application is built on the display and the form by the
// application, and they go in reverse. The form is a reference because the application made it.
struct FormRun {
  HeadlessDisplay display{ForTest()};
  TApplication application{display, "t"};
  TTestForm& form;
  explicit FormRun(const char* description = kTwoImages)
      : form(application.CreateForm<TTestForm>(description)) {}
  const HeadlessDisplay::WindowState& Screen() { return display.Window(form.Handle()); }
};

TEST(Form, RepaintsMarkedRectanglesWithBackgroundThenControlsInOrder) {
  FormRun run;
  // With 48 columns in a control 50 wide, x 58 and 59 must still show the background.
  run.form.Image1->SetPicture(Solid(48, 40, kRed));  // two columns short of its control
  // A blue ship on a green ground that is keyed out, larger than its control.
  auto ship = Solid(25, 25, 0x0000FF00);
  // The ship fills columns and rows 2 to 5 of its picture. With the control at (30, 20) that is x
  // 32 to 35 and y 22 to 25 on the form.
  for (int y = 2; y < 6; ++y) std::fill_n(ship->ScanLine(y) + 2, 4, kBlue);
  ship->Changed();
  run.form.Image2->SetPicture(std::move(ship));
  // The first painting is all this test needs, and the run ends well before the first tick at 100
  // ms.
  run.display.EndAt(1ms);
  run.application.Run();

  const auto expected = [](int x, int y) -> Pixel {
    if (x >= 32 && x < 36 && y >= 22 && y < 26) return kBlue;
    if (x >= 10 && x < 58 && y >= 10 && y < 50) return kRed;
    return kFace;
  };
  EXPECT_TRUE(Shows(run.Screen().Screen, expected));
}

TEST(Form, MarksAControlOnlyWhileItIsVisible) {
  FormRun run;
  // Holds the number of presents so far and the rectangles of the latest one. The count is needed
  // because an unchanged rectangle alone would not tell whether a repaint took place.
  std::vector<std::pair<int, std::vector<TRect>>> presented;
  run.form.OnTick = [&] {
    const int step = int(run.form.TickTimes.size());
    TImage& image = *run.form.Image2;
    if (step == 1) {
      // Hiding comes before the move, so the old place is marked and the new one is not.
      image.SetVisible(false);
      image.SetLeft(100);
    }
    if (step == 2) image.SetLeft(120);  // hidden: nothing to repaint
    if (step == 3) image.SetVisible(true);
  };
  run.display.At(150ms, [&](HeadlessDisplay&) { presented.push_back({run.Screen().Presents, run.Screen().LastChanged}); });
  run.display.At(250ms, [&](HeadlessDisplay&) { presented.push_back({run.Screen().Presents, run.Screen().LastChanged}); });
  run.display.At(350ms, [&](HeadlessDisplay&) { presented.push_back({run.Screen().Presents, run.Screen().LastChanged}); });
  run.display.EndAt(360ms);
  run.application.Run();
  ASSERT_EQ(presented.size(), 3u);
  EXPECT_EQ(presented[0].second, std::vector<TRect>{Bounds(30, 20, 20, 20)});
  EXPECT_EQ(presented[1].first, presented[0].first);  // the move while hidden showed nothing
  EXPECT_EQ(presented[2].first, presented[1].first + 1);
  // Showing the control marks it where it now stands, at 120, after two moves that painted
  // nothing.
  EXPECT_EQ(presented[2].second, std::vector<TRect>{Bounds(120, 20, 20, 20)});
}

// A control moved by a step repaints where it was and where it is as one
// rectangle, so the pixels the two share are painted once; moved far, the
// two places stay apart rather than repainting everything between them.
TEST(Form, RepaintsTheTwoPlacesOfAMovedControlAsOneOnlyWhereTheyOverlap) {
  struct Case {
    int to_left;
    std::vector<TRect> changed;
  };
  // The control is 20 wide and starts at 30. Moved to 40 it shares x 40 to 50 with its old place,
  // so one rectangle runs from 30 to 60; moved to 150 it shares nothing and two remain.
  const Case cases[] = {
      {31, {Bounds(30, 20, 21, 20)}},
      {40, {Bounds(30, 20, 30, 20)}},
      {150, {Bounds(30, 20, 20, 20), Bounds(150, 20, 20, 20)}},
  };
  for (const Case& c : cases) {
    FormRun run;
    std::vector<TRect> changed;
    run.form.OnTick = [&] { run.form.Image2->SetLeft(c.to_left); };
    run.display.At(150ms, [&](HeadlessDisplay&) { changed = run.Screen().LastChanged; });
    // The end comes before the second tick, so one move is what gets measured.
    run.display.EndAt(160ms);
    run.application.Run();
    EXPECT_EQ(changed, c.changed) << "to " << c.to_left;
  }
}

TEST(Form, APictureAreaShowsTheBackgroundUntilFirstDrawnThenWhiteOfItsSizeThen) {
  FormRun run;
  run.form.OnTick = [&] {
    // Drawing waits for the second tick, at 200 ms, so that the step at 150 ms sees the form while
    // the image has no picture yet.
    if (run.form.TickTimes.size() == 2) run.form.Image1->Canvas().FillRect(Bounds(0, 0, 5, 5), clBlack);
  };
  ::testing::AssertionResult before = ::testing::AssertionFailure() << "not looked at";
  // The result is stored and judged after the run. It starts as a failure, so a step that did not
  // run cannot pass for a good one.
  run.display.At(150ms, [&](HeadlessDisplay&) {
    before = Shows(run.Screen().Screen, [](int, int) { return kFace; });
  });
  run.display.EndAt(250ms);
  run.application.Run();
  EXPECT_TRUE(before);
  const auto expected = [](int x, int y) -> Pixel {
    if (x >= 10 && x < 15 && y >= 10 && y < 15) return 0;
    if (x >= 10 && x < 60 && y >= 10 && y < 50) return kWhitePixel;
    return kFace;
  };
  EXPECT_TRUE(Shows(run.Screen().Screen, expected));
  ASSERT_NE(run.form.Image1->Picture(), nullptr);
  // The first use of the canvas made the picture, as wide as the control was at that moment.
  EXPECT_EQ(run.form.Image1->Picture()->Width(), 50);
}

// Image2 ends at 180 + 100 = 280 in a client 200 wide, while both images fit its height even with
// a horizontal bar.
constexpr const char* kWideForm = R"(Form1: TTestForm
  Width = 200
  Height = 100
  Image1: TImage
    Left = 0
    Top = 0
    Width = 150
    Height = 50
  Image2: TImage
    Left = 180
    Top = 0
    Width = 100
    Height = 20
)";

TEST(Form, ScrollsWhileAControlSticksOutAndComesBackWhenItGoes) {
  FormRun run(kWideForm);
  TTestForm& form = run.form;
  EXPECT_TRUE(form.HorzScrollBar().Visible);
  EXPECT_FALSE(form.VertScrollBar().Visible);
  EXPECT_EQ(form.HorzScrollBar().Info.Extent(), 280);
  // The horizontal bar takes 16 of the 100 rows.
  EXPECT_EQ(form.ClientHeight(), 84);

  // Scrolling moves the controls themselves, so Left is a place in the client and not in the
  // scrolled range: 180 - 50 gives 130.
  form.ScrollTo(50, 0);
  EXPECT_EQ(form.HorzScrollBar().Info.Position, 50);
  EXPECT_EQ(form.Image1->Left(), -50);
  EXPECT_EQ(form.Image2->Left(), 130);

  form.ScrollTo(1000, 0);
  // The furthest position is the range less the page, 280 - 200 = 80, which puts Image2 at 180 -
  // 80 = 100.
  EXPECT_EQ(form.HorzScrollBar().Info.Position, 80);
  EXPECT_EQ(form.Image2->Left(), 100);

  // Hiding the control that needs the bar takes the bar away at once, and
  // the controls move back before anyone reads their places.
  form.Image2->SetVisible(false);
  EXPECT_FALSE(form.HorzScrollBar().Visible);
  EXPECT_EQ(form.HorzScrollBar().Info.Position, 0);
  EXPECT_EQ(form.Image1->Left(), 0);
  EXPECT_EQ(form.Image2->Left(), 180);
  EXPECT_EQ(form.ClientHeight(), 100);
}

TEST(Form, ResizingMovesNoControlAndANarrowWindowGetsABar) {
  FormRun run(kTwoImages);
  const WindowHandle window = run.form.Handle();
  run.display.At(10ms, [&](HeadlessDisplay& d) { d.ResizeOuter(window, 40, 100); });
  run.display.EndAt(20ms);
  run.application.Run();
  EXPECT_EQ(run.form.Image1->BoundsRect(), Bounds(10, 10, 50, 40));
  EXPECT_TRUE(run.form.HorzScrollBar().Visible);
  // The range ends at the right edge of Image1, 10 + 50; Image2 ends at 50 and does not count.
  EXPECT_EQ(run.form.HorzScrollBar().Info.Extent(), 60);
}

TEST(Form, ScaledControlsFollowTheMeasuredFontHeight) {
  struct Case {
    int ppi;
    TRect image;
  };
  // At 120 pixels per inch the window font's "0" measures 16 instead of 13.
  const Case cases[] = {{96, Bounds(8, 8, 326, 241)}, {120, Bounds(10, 10, 401, 296)}};
  for (const Case& c : cases) {
    HeadlessDisplay::Options options;
    options.PixelsPerInch = c.ppi;
    HeadlessDisplay display(ForTest(options));
    TApplication application(display, "t");
    auto& form = application.CreateForm<TTestForm>(R"(Form1: TTestForm
  Width = 372
  Height = 292
  Image1: TImage
    Left = 8
    Top = 8
    Width = 326
    Height = 241
)");
    EXPECT_EQ(form.Image1->BoundsRect(), c.image) << c.ppi;
    EXPECT_EQ(form.BoundsRect(), Bounds(0, 0, 372, 292));
  }
}

}  // namespace
}  // namespace harbor::testing

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

// The wide form's horizontal bar lies along y 84 to 100, its arrows 16
// pixels square at either end; the range is 280 over a page of 200.
TEST(FormScrollBars, TheMouseAndTheWheelScrollAsPeopleExpect) {
  struct Case {
    const char* name;
    std::function<void(HeadlessDisplay&, WindowHandle)> act;
    int position;
  };
  // An arrow moves 8 and a wheel notch 24. The track between the arrows is 168 long, so a thumb in
  // proportion is 168 * 200 / 280 = 120 long and has 48 to travel: x 20 grabs it, x 175 lies
  // beyond it, and a drag of 100 overshoots to the limit. A page of 200 is cut to 80 as well.
  const Case cases[] = {
      {"right arrow", [](HeadlessDisplay& d, WindowHandle w) { d.Click(w, 190, 92); }, 8},
      {"left arrow at the start", [](HeadlessDisplay& d, WindowHandle w) { d.Click(w, 5, 92); }, 0},
      {"track right of the thumb: a page",
       [](HeadlessDisplay& d, WindowHandle w) { d.Click(w, 175, 92); }, 80},
      {"thumb dragged to the end",
       [](HeadlessDisplay& d, WindowHandle w) {
         d.MouseDown(w, 20, 92);
         d.MouseMove(w, 120, 92);
         d.MouseUp(w, 120, 92);
       },
       80},
      {"wheel with no vertical bar scrolls sideways",
       [](HeadlessDisplay& d, WindowHandle w) { d.Wheel(w, 0, -1, false); }, 24},
      {"shift and wheel", [](HeadlessDisplay& d, WindowHandle w) { d.Wheel(w, 0, -2, true); }, 48},
      {"a click on the controls scrolls nothing",
       [](HeadlessDisplay& d, WindowHandle w) { d.Click(w, 50, 20); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRun run(kWideForm);
    run.display.At(10ms, [&](HeadlessDisplay& d) { c.act(d, run.form.Handle()); });
    run.display.EndAt(20ms);
    run.application.Run();
    EXPECT_EQ(run.form.HorzScrollBar().Info.Position, c.position);
    // The controls must have moved by as much as the bar says.
    EXPECT_EQ(run.form.Image1->Left(), -c.position);
  }
}

TEST(FormScrollBars, AHeldArrowRepeatsAfterAPause) {
  FormRun run(kWideForm);
  std::vector<int> positions;
  run.display.At(10ms, [&](HeadlessDisplay& d) { d.MouseDown(run.form.Handle(), 190, 92); });
  for (int t : {400, 420, 500, 560}) {
    run.display.At(Milliseconds(t), [&](HeadlessDisplay&) {
      positions.push_back(run.form.HorzScrollBar().Info.Position);
    });
  }
  // A repeat is due at 560 ms too. The reading queued for that time still sees 32, and the release
  // must stop the bar before it reaches 40.
  run.display.At(560ms, [&](HeadlessDisplay& d) { d.MouseUp(run.form.Handle(), 190, 92); });
  run.display.EndAt(1000ms);
  run.application.Run();
  // Down at 10 ms: one step; the repeat starts at 410 ms, then every 50 ms.
  EXPECT_EQ(positions, (std::vector<int>{8, 16, 24, 32}));
  EXPECT_EQ(run.form.HorzScrollBar().Info.Position, 32);
}

}  // namespace
}  // namespace harbor::testing
