#include "SceneFixture.h"

#include <cmath>

namespace harbor::testing {
namespace {

const TRect kImage1 = Bounds(8, 8, 326, 241);

TEST(Compositor, BuildsTheSceneBeforeTheFirstTickWithTheShipLeftOfTheArea) {
  SeablitRun run;
  const PixelPicture sea = Sea(), ship = Ship();
  run.WriteScene(sea, ship);
  TForm1& form = run.Start();
  // Creating the form loads nothing yet; the pictures come once the application runs.
  EXPECT_EQ(form.SeaBitmap, nullptr);
  // The timer ticks every 50 ms, so at 49 ms the scene stands as built, with the ship one full
  // width left of the area.
  run.display.At(49ms, [&](HeadlessDisplay&) {
    EXPECT_EQ(form.ShipW, 20);
    EXPECT_EQ(form.ShipH, 10);
    EXPECT_EQ(form.ShipX, -20);
    EXPECT_EQ(form.ShipY, 100);
    EXPECT_EQ(form.ShipRect, Rect(-20, 100, 0, 110));
    EXPECT_EQ(form.UnderRect, Rect(0, 0, 20, 10));
    EXPECT_EQ(form.ShipBitmap->TransparentColor(), clWhite);
    EXPECT_TRUE(Shows(run.Screen(), [&](int x, int y) {
      return ExpectedPixel(sea, ship, kImage1, -20, x, y);
    }));
  });
  run.RunUntil(49ms);
}

TEST(Compositor, EveryTickShowsTheSeaWithTheShipAtItsPlaceAndNoTrace) {
  SeablitRun run;
  const PixelPicture sea = Sea(), ship = Ship();
  run.WriteScene(sea, ship);
  TForm1& form = run.Start();
  // The places -20..326 number 347, the count of ticks after which the ship is back where it
  // began.
  const int crossing = 20 + 326 + 1;
  std::vector<int> places;
  run.AfterEachTick([&](int tick) {
    places.push_back(form.ShipX);
    const auto shown = Shows(run.Screen(), [&](int x, int y) {
      return ExpectedPixel(sea, ship, kImage1, form.ShipX, x, y);
    });
    EXPECT_TRUE(shown) << "after tick " << tick;
    // A wrong screen ends the checks, so one fault isn't repeated for hundreds of ticks.
    return shown && tick < crossing + 3;
  });
  // The extra 30 ms leave room for the last tick's check but end the run before another tick.
  run.RunUntil(Milliseconds(50 * (crossing + 3) + 30));

  ASSERT_EQ(places.size(), std::size_t(crossing + 3));
  // The first tick shows only the ship's rightmost column, at column 0.
  EXPECT_EQ(places.front(), -19);
  // One crossing visits every place from -ShipW to the width, both included.
  EXPECT_EQ(places[std::size_t(crossing - 2)], 326);
  EXPECT_EQ(places[std::size_t(crossing - 1)], -20);
  EXPECT_EQ(places[std::size_t(crossing)], -19);
}

// Of the ship's rectangle, only the rows it is drawn in change: the sea
// goes back where it was drawn, and it is drawn a pixel on. A tick
// presents those rows alone, from the old place's left to the new one's
// right.
TEST(Compositor, EachTickPresentsTheRowsTheShipChangedAlone) {
  SeablitRun run;
  run.WriteScene(Sea(), Ship());
  TForm1& form = run.Start();
  int checked = 0;
  run.AfterEachTick([&](int tick) {
    const int x = form.ShipX;
    if (x - 1 >= 0 && x + 20 <= 326) {
      // The ship's rows 2 to 7 hold its pixels, from column 1 on.
      EXPECT_EQ(run.display.Window(form.Handle()).LastChanged,
                std::vector<TRect>{Bounds(8 + x - 1, 8 + 102, 21, 6)})
          << "tick " << tick;
      ++checked;
    }
    return tick < 60;
  });
  run.RunUntil(Milliseconds(50 * 60 + 30));
  EXPECT_EQ(checked, 60 - 20);
}

// The unit a device pixel shows at a scale: the one whose edges, each at
// the device pixel nearest to it, hold the pixel.
int UnitShownAt(int device, double scale) {
  int unit = 0;
  while (int(std::floor((unit + 1) * scale + 0.5)) <= device) ++unit;
  return unit;
}

// Shown at an output's scale, the window keeps its layout in units: the
// picture area is 326 x 241 units at (8, 8), the ship moves a unit a tick,
// and each unit is drawn at the device's pixels: an exact block of the
// sea's pixel at a whole scale, the pixel under each device pixel's centre
// at a fractional one. No scroll bar comes, as the layout is not scaled.
TEST(Compositor, AtAnOutputsScaleEachUnitIsDrawnAtTheDevicesPixels) {
  for (const double scale : {2.0, 1.5, 3.0}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    HeadlessDisplay::Options options;
    options.Scale = scale;
    SeablitRun run(options);
    const PixelPicture sea = Sea(), ship = Ship();
    run.WriteScene(sea, ship);
    TForm1& form = run.Start();
    EXPECT_EQ(form.Image1->BoundsRect(), Bounds(8, 8, 326, 241));
    EXPECT_FALSE(form.HorzScrollBar().Visible);
    EXPECT_FALSE(form.VertScrollBar().Visible);
    std::vector<int> places;
    run.AfterEachTick([&](int tick) {
      places.push_back(form.ShipX);
      EXPECT_EQ(run.Screen().Width(), int(std::lround(372 * scale)));
      EXPECT_EQ(run.Screen().Height(), int(std::lround(292 * scale)));
      EXPECT_TRUE(Shows(run.Screen(), [&](int x, int y) {
        return ExpectedPixel(sea, ship, kImage1, form.ShipX, UnitShownAt(x, scale),
                             UnitShownAt(y, scale));
      })) << "after tick " << tick;
      return tick < 3;
    });
    run.RunUntil(180ms);
    EXPECT_EQ(places, (std::vector<int>{-19, -18, -17}));
    EXPECT_EQ(form.Image1->Picture()->Width(), 326);
  }
}

TEST(Compositor, SeaPicturesOfOtherSizesAreShownFromTheirTopLeft) {
  struct Case {
    const char* name;
    PixelPicture sea;
  };
  // The sea 101 rows high ends with row 100, where the ship's top row lies, so the rest of the
  // ship passes over white.
  const Case cases[] = {{"larger than the area", Sea(400, 300)},
                        {"smaller: a white margin the ship passes without a trace", Sea(100, 80)},
                        {"only as high as the ship's top", Sea(326, 101)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeablitRun run;
    const PixelPicture ship = Ship(30, 12);
    run.WriteScene(c.sea, ship);
    TForm1& form = run.Start();
    run.AfterEachTick([&](int tick) {
      const auto shown = Shows(run.Screen(), [&](int x, int y) {
        return ExpectedPixel(c.sea, ship, kImage1, form.ShipX, x, y);
      });
      EXPECT_TRUE(shown) << "after tick " << tick;
      // A ship 30 wide crosses in 30 + 326 + 1 = 357 ticks, so 380 take in the wrap and the start
      // of a second crossing.
      return shown && tick < 380;
    });
    run.RunUntil(Milliseconds(50 * 380 + 30));
  }
}

TEST(Compositor, AShipWithoutAPixelAtOneOneKeysNothingOut) {
  SeablitRun run;
  const PixelPicture sea = Sea();
  const PixelPicture dot = {1, 1, [](int, int) { return kKey; }};
  run.WriteScene(sea, dot);
  TForm1& form = run.Start();
  run.display.At(Milliseconds(50 * 10 + 25), [&](HeadlessDisplay&) {
    // The sea at this spot, column 9 and row 100, is not white, so a white pixel proves the ship
    // was drawn.
    EXPECT_EQ(form.ShipBitmap->TransparentColor(), clInvalid);
    // The white ship is drawn at its place over the sea.
    EXPECT_EQ(run.Screen().ScanLine(8 + 100)[8 + form.ShipX], kKey);
    EXPECT_EQ(form.ShipX, 9);
  });
  run.RunUntil(Milliseconds(50 * 10 + 30));
}

TEST(Compositor, ReleasesThePicturesOnCloseAndTicksAfterwardsDoNothing) {
  SeablitRun run;
  run.WriteScene(Sea(), Ship());
  TForm1& form = run.Start();
  run.display.At(510ms, [&](HeadlessDisplay& d) {
    // The second request checks that closing twice does no harm.
    d.RequestClose(form.Handle());
    d.RequestClose(form.Handle());
  });
  EXPECT_EQ(run.RunUntil(2000ms), 0);
  EXPECT_EQ(run.display.Elapsed(), 510ms);
  EXPECT_EQ(form.SeaBitmap, nullptr);
  EXPECT_EQ(form.ShipBitmap, nullptr);
  EXPECT_EQ(form.UnderBitmap, nullptr);
  const int place = form.ShipX;
  // With the bitmaps gone, a late tick and a second close are called by hand; neither may move the
  // ship.
  TObject sender;
  form.Timer1Timer(sender);
  TCloseAction action = TCloseAction::caHide;
  form.FormClose(sender, action);
  EXPECT_EQ(form.ShipX, place);
}

}  // namespace
}  // namespace harbor::testing
