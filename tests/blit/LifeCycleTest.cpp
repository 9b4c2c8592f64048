/*
 * Runs seablit on a headless display and checks its window, the ship's way across the sea, the
 * reports for bad pictures and how the program ends. A test writes the picture files into the
 * run's folder, creates the form with Start, queues callbacks at times on the display's clock and
 * then lets RunUntil play them; the first test goes through RunSeablit instead. The ship moves one
 * pixel per 50 ms tick, so n ticks after a normal start ShipX is -20 + n until it wraps. Callbacks
 * hold locals by reference, so those must outlive the run.
 */
#include <signal.h>
#include <sys/stat.h>

#include <clocale>
#include <cstring>

#include "Program.h"
#include "SceneFixture.h"
#include "ProgramIcons.h"
#include "support/HeldSignals.h"
#include "support/PipeWriter.h"
#include "support/PixelMatch.h"

namespace harbor::testing {
namespace {

// The last two numbers are width and height, so the area spans x 8 to 333 and y 8 to 248. The
// default Sea() of 327 × 245 covers it whole.
const TRect kImage1 = Bounds(8, 8, 326, 241);

TEST(Seablit, RunsFromStartToExitCodeZeroWithItsWindow) {
  SeablitRun run;
  run.WriteScene(Sea(), Ship());
  WindowHandle window = 0;
  run.display.At(300ms, [&](HeadlessDisplay& d) {
    window = d.Windows().front();
    const auto& state = d.Window(window);
    EXPECT_EQ(state.Params.Caption, "Движение судна");
    EXPECT_EQ(state.Params.ClassName, "seablit");
    TBitmap ship;
    seaships::DrawIcon(seaships::SeablitIcon(), seaships::kWindowIconSize, ship);
    EXPECT_TRUE(SamePicture(state.Icon, ship));
    EXPECT_EQ(state.Params.Outer, Bounds(241, 190, 372, 292));
    EXPECT_TRUE(state.Params.Sizeable);
    d.RequestClose(window);
  });
  // A backstop: closing the window at 300 ms must end the run, and the elapsed time below tells
  // that from running into this limit.
  run.display.EndAt(10s);
  EXPECT_EQ(RunSeablit(run.display, "/usr/games/seablit"), 0);
  EXPECT_EQ(run.display.Elapsed(), 300ms);
  EXPECT_TRUE(run.display.Window(window).Destroyed);
}

TEST(Seablit, BuildsTheSceneOnceAcrossMinimisingRestoringAndSwitchingAway) {
  SeablitRun run;
  run.WriteScene(Sea(), Ship());
  TForm1& form = run.Start();
  // Kept just to compare addresses: a scene built anew would put another bitmap in SeaBitmap.
  const TBitmap* sea = nullptr;
  run.display.At(100ms, [&](HeadlessDisplay& d) {
    sea = form.SeaBitmap.get();
    d.Minimize(form.Handle());
  });
  run.display.At(200ms, [&](HeadlessDisplay& d) { d.Restore(form.Handle()); });
  run.display.At(300ms, [&](HeadlessDisplay& d) {
    d.Deactivate(form.Handle());
    d.Activate(form.Handle());
  });
  run.display.At(400ms, [&](HeadlessDisplay& d) { d.Maximize(form.Handle()); });
  // Ten ticks fit into 500 ms, the last at the very end.
  run.RunUntil(500ms);
  EXPECT_EQ(form.SeaBitmap.get(), sea);
  // It went on animating while minimised: one pixel a tick all along.
  EXPECT_EQ(form.ShipX, -20 + 10);
}

// Started minimised, or kept as an icon by a rule of the window manager
// however it was started.
TEST(Seablit, StartedAsAnIconShowsNothingUntilRestoredThenTheShipEntersFromTheLeft) {
  struct Case {
    const char* name;
    ShowState start;
    bool window_manager_keeps_it_iconic;
  };
  const Case cases[] = {{"started minimised", ShowState::Minimized, false},
                        {"kept iconic by the window manager", ShowState::Normal, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessDisplay::Options options;
    options.StartIconic = c.window_manager_keeps_it_iconic;
    SeablitRun run(options);
    const PixelPicture sea = Sea(), ship = Ship();
    run.WriteScene(sea, ship);
    TForm1& form = run.Start();
    // After a second as an icon nothing is built and ShipX is still 0, unlike a window minimised
    // after it was shown, which keeps its scene and goes on moving the ship.
    run.display.At(1000ms, [&](HeadlessDisplay& d) {
      EXPECT_EQ(d.Window(form.Handle()).State, ShowState::Minimized);
      EXPECT_EQ(form.SeaBitmap, nullptr);
      EXPECT_EQ(form.Image1->Picture(), nullptr);
      EXPECT_EQ(form.ShipX, 0);
      d.Restore(form.Handle());
    });
    run.display.At(1025ms, [&](HeadlessDisplay&) { EXPECT_EQ(form.ShipX, -20); });
    // Counted from the restore: -20 first, then the ticks at 1050, 1100 and 1150 ms give -17. The
    // next tick, at 1200, is still to come.
    run.display.At(1175ms, [&](HeadlessDisplay&) {
      EXPECT_EQ(form.ShipX, -17);
      EXPECT_TRUE(Shows(run.Screen(), [&](int x, int y) {
        return ExpectedPixel(sea, ship, kImage1, -17, x, y);
      }));
    });
    run.RunUntil(1180ms, c.start);
  }
}

TEST(Seablit, APictureThatCannotBeLoadedIsReportedWhileTheTimerTicksOn) {
  // The expected texts hold the system's wording for a missing file, which follows the message
  // locale, so that is fixed first.
  ASSERT_NE(std::setlocale(LC_MESSAGES, "C"), nullptr);
  struct Case {
    const char* name;
    bool sea_missing;
    // Empty means ship.bmp isn't written. The first case therefore lacks both files, yet expects
    // the sea's message alone: loading stops at the first failure.
    std::vector<std::uint8_t> ship_bytes;
    std::string message;  // what the box says; <dir> is the run's folder
    bool sea_shown;
  };
  // Fifteen bytes, so the 14-byte file header is whole and the wrong second letter decides. The
  // three-byte file below ends inside that header and gives a read error instead.
  const std::vector<std::uint8_t> broken = {'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Case cases[] = {
      {"no sea.bmp", true, {}, "Cannot open file \"<dir>/sea.bmp\". No such file or directory.", false},
      {"no ship.bmp", false, {}, "Cannot open file \"<dir>/ship.bmp\". No such file or directory.", true},
      {"a broken ship.bmp", false, broken, "Bitmap image is not valid.", true},
      {"a short ship.bmp", false, {'B', 'M', 1}, "Stream read error.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeablitRun run;
    const PixelPicture sea = Sea();
    if (!c.sea_missing) run.WritePicture("sea.bmp", sea);
    if (!c.ship_bytes.empty()) run.WriteBytes("ship.bmp", c.ship_bytes);
    TForm1& form = run.Start();
    // The folder exists only once the run does, so its path goes into the text here; 5 is the
    // length of the placeholder.
    std::string message = c.message;
    if (const auto at = message.find("<dir>"); at != std::string::npos)
      message.replace(at, 5, run.folder.Path().string());
    run.display.At(500ms, [&](HeadlessDisplay& d) {
      // Still up, and the ticks went on: the first of them made the area.
      const WindowHandle box = d.FindOwnedBy(form.Handle());
      ASSERT_NE(box, 0u);
      EXPECT_EQ(d.Window(box).Params.Caption, "seablit");
      ASSERT_NE(form.Image1->Picture(), nullptr);
      EXPECT_EQ(form.ShipW, 0);
      d.PressKey(box, Key::Enter);
    });
    run.display.At(600ms, [&](HeadlessDisplay& d) {
      EXPECT_EQ(d.FindOwnedBy(form.Handle()), 0u);
      EXPECT_TRUE(Shows(run.Screen(), [&](int x, int y) -> Pixel {
        if (!kImage1.Contains(x, y)) return kFace;
        // Window places become picture places by taking off the area's corner at 8, 8. No ship is
        // expected, as none of the cases has one that loads.
        return c.sea_shown ? sea.At(x - 8, y - 8) : kWhitePixel;
      }));
    });
    EXPECT_EQ(run.RunUntil(700ms), 0);
    // One message in all, although the ticks went on: a failed load isn't tried again at the next
    // tick.
    EXPECT_EQ(run.Messages, std::vector<std::string>{message});
    EXPECT_NE(form.SeaBitmap, nullptr);
    EXPECT_NE(form.UnderBitmap, nullptr);
  }
}

TEST(Seablit, AnEmptySeaFileIsNoErrorAndLeavesTheAreaWhite) {
  SeablitRun run;
  const PixelPicture ship = Ship();
  run.WriteBytes("sea.bmp", {});
  run.WritePicture("ship.bmp", ship);
  TForm1& form = run.Start();
  // With a width of 0 ExpectedPixel falls through to white and never asks this function for a
  // colour.
  const PixelPicture nothing = {0, 0, [](int, int) { return Pixel(0); }};
  // ShipX gets to 0 at the twentieth tick, so the ship is checked both while entering and while
  // moving on over white.
  run.AfterEachTick([&](int tick) {
    EXPECT_TRUE(Shows(
        run.Screen(),
        [&](int x, int y) { return ExpectedPixel(nothing, ship, kImage1, form.ShipX, x, y); }))
        << "after tick " << tick;
    return tick < 40;
  });
  run.RunUntil(2100ms);
  EXPECT_TRUE(run.Messages.empty());
  EXPECT_EQ(form.SeaBitmap->Width(), 0);
}

// Another program may hand seablit its sea through a named pipe, and start
// writing to it after seablit opened it or before.
TEST(Seablit, ReadsTheSeaFromANamedPipeWhetherItsWriterComesLateOrIsThereFirst) {
  const std::pair<const char*, PipeWriter::Comes> cases[] = {
      {"writer comes late", PipeWriter::Comes::Late},
      {"writer there first", PipeWriter::Comes::First}};
  for (const auto& [name, comes] : cases) {
    SCOPED_TRACE(name);
    SeablitRun run;
    // Smaller than the area, so the white beyond 60 × 40 is checked too.
    const PixelPicture sea = Sea(60, 40), ship = Ship();
    run.WritePicture("ship.bmp", ship);
    PipeWriter writer(run.folder / "sea.bmp", Bmp24(sea.Width, sea.Height, sea.Pixels()), comes);
    TForm1& form = run.Start();
    run.display.At(75ms, [&](HeadlessDisplay&) {
      EXPECT_TRUE(Shows(run.Screen(), [&](int x, int y) {
        return ExpectedPixel(sea, ship, kImage1, form.ShipX, x, y);
      }));
    });
    run.RunUntil(100ms);
    EXPECT_TRUE(writer.Wrote());
    EXPECT_TRUE(run.Messages.empty());
  }
}

// A display holds the session's signals back to end its loop on them; one
// that comes while the sea waits for a writer that never comes ends the
// program there, as from the loop, with nothing shown.
TEST(Seablit, ASessionSignalWhileTheSeaWaitsForItsWriterEndsItWithZero) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    SeablitRun run;
    // A good ship is there to load, so ShipW of 0 below shows that the program stopped at the sea.
    run.WritePicture("ship.bmp", Ship());
    ASSERT_EQ(::mkfifo((run.folder / "sea.bmp").c_str(), 0600), 0);
    // Must come before raise: a signal not held back would by default kill the test process. Held,
    // it stays pending until the wait for the sea meets it.
    HeldSignals held{signal};
    ::raise(signal);
    TForm1& form = run.Start();
    EXPECT_EQ(run.RunUntil(10s), 0);
    EXPECT_EQ(run.display.Elapsed(), 0ms);
    EXPECT_TRUE(run.Messages.empty());
    EXPECT_EQ(form.ShipW, 0) << "the ship was loaded";
  }
}

TEST(Seablit, OnADisplayWhoseFontMeasuresSixteenTheAreaGrowsAndTheShipRunsFurther) {
  HeadlessDisplay::Options options;
  options.PixelsPerInch = 120;
  SeablitRun run(options);
  run.WriteScene(Sea(), Ship());
  TForm1& form = run.Start();
  // These are kImage1's edges times 16/13, rounded: the right edge 334 becomes 411, less the left
  // edge 10 gives 401; the bottom 249 becomes 306, less 10 gives 296.
  EXPECT_EQ(form.Image1->BoundsRect(), Bounds(10, 10, 401, 296));
  EXPECT_EQ(form.BoundsRect(), Bounds(241, 190, 372, 292));
  // The area ends at 411 and 306, past the window's outer 372 × 292, so it needs scrolling both
  // ways.
  EXPECT_TRUE(form.HorzScrollBar().Visible);
  EXPECT_TRUE(form.VertScrollBar().Visible);
  std::vector<int> places;
  run.AfterEachTick([&](int) {
    places.push_back(form.ShipX);
    return places.size() < 20 + 401 + 2;
  });
  // Ends 30 ms after tick 423, before another can come.
  run.RunUntil(Milliseconds(50 * (20 + 401 + 2) + 30));
  ASSERT_EQ(places.size(), 20u + 401u + 2u);
  // places[0] is -19, so places[420] is 401, where the ship has just left the area on the right.
  // The next tick takes it back to -20.
  EXPECT_EQ(places[20 + 401 - 1], 401);
  EXPECT_EQ(places[20 + 401], -20);
  ASSERT_NE(form.Image1->Picture(), nullptr);
  EXPECT_EQ(form.Image1->Picture()->Width(), 401);
}

}  // namespace
}  // namespace harbor::testing
