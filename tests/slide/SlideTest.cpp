/*
 * Runs seaslide on a headless display and checks where its ship goes, what the window shows and
 * how the program ends. Most tests build a SeaslideRun, plan their checks with AfterEachTick or
 * the display's At, and then call RunUntil, during which those checks run. The expected screen is
 * worked out by ExpectedPixel from the stored pictures, which ReadRaw24 decodes apart from the
 * program. The last test goes through RunSeaslide instead, to cover the whole way from start to
 * exit code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>

#include "Program.h"
#include "ProgramIcons.h"
#include "SlideResources.h"
#include "Unit1.h"
#include "assets/PictureChecks.h"
#include "harbor/core/Resources.h"
#include "harbor/display/headless/HeadlessDisplay.h"
#include "support/PixelMatch.h"
#include "support/ScreenCheck.h"
#include "support/TempDir.h"
#include "support/TestDisplay.h"

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

constexpr Pixel kFace = 0x00D4D0C8;

std::span<const std::uint8_t> Stored(std::string_view name) {
  const Resource* resource = FindResource(SlideResources(), name);
  // Throwing names the missing picture at once, where an empty span would be read past its end in
  // ReadRaw24.
  if (!resource) throw std::runtime_error("not stored: " + std::string(name));
  return resource->Bytes;
}

// The stored pictures are plain 24-bit bottom-up files: read them here
// without the program's reader, to have something to compare it with.
struct RawPicture {
  int Width = 0;
  int Height = 0;
  std::vector<Pixel> Pixels;
  Pixel At(int x, int y) const { return Pixels[std::size_t(y * Width + x)]; }
};

RawPicture ReadRaw24(std::span<const std::uint8_t> bmp) {
  const auto u32 = [&](std::size_t at) {
    // Numbers in the file are stored with the lowest byte first.
    return std::uint32_t(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
  };
  RawPicture picture{int(u32(18)), int(u32(22)), {}};
  // Rows are padded to a multiple of 4 bytes: 169 pixels take 507 bytes and are stored in 508.
  const std::size_t stride = (std::size_t(picture.Width) * 3 + 3) / 4 * 4;
  for (int y = 0; y < picture.Height; ++y) {
    // The file starts with the bottom row, so y = 0 is read from the last one. Within a row the
    // bytes go blue, green, red.
    const std::uint8_t* row = bmp.data() + u32(10) + std::size_t(picture.Height - 1 - y) * stride;
    for (int x = 0; x < picture.Width; ++x)
      picture.Pixels.push_back(PixelFromRGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
  }
  return picture;
}

// seaslide in an empty folder of its own, on a headless display.
class SeaslideRun {
 public:
  explicit SeaslideRun(HeadlessDisplay::Options options = {}) : display(ForTest(options)) {
    // The old folder must be noted before the change, and the change made before the application
    // and its form exist, so that they start in the empty folder.
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    application.emplace(display, "/usr/bin/seaslide");
    form = &application->CreateForm<TForm1>();
  }
  // This body runs before the members are destroyed, so the process has left the folder by the
  // time its TempDir goes.
  ~SeaslideRun() { std::filesystem::current_path(previous_); }

  // Runs check halfway between the ticks, after each tick's repaint, while
  // it asks for more.
  void AfterEachTick(std::function<bool(int tick)> check,
                     std::source_location where = std::source_location::current()) {
    // The default for where is evaluated at the call, so it names the calling test's line. Without
    // testing:: the name would find this member again.
    testing::AfterEachTick(display, 300ms, std::move(check), where);
  }
  int RunUntil(Milliseconds end) {
    // Plan the checks before calling this, since Run holds the thread until the program is over.
    display.EndAt(end);
    return application->Run();
  }
  const HeadlessDisplay::WindowState& Window() const { return display.Window(form->Handle()); }

  // Members are destroyed from the last to the first, so the application goes before the display
  // it was given.
  TempDir folder;
  HeadlessDisplay display;
  std::optional<TApplication> application;
  TForm1* form = nullptr;

 private:
  std::filesystem::path previous_;
};

TEST(Seaslide, StoresItsPicturesByTheirRules) {
  EXPECT_EQ(CheckSeaPicture(Stored("sea.bmp")), std::vector<std::string>{});
  EXPECT_EQ(CheckShipPicture(Stored("ship.bmp")), std::vector<std::string>{});
}

TEST(Seaslide, StepsTenPixelsAndJumpsBackPastThreeHundred) {
  SeaslideRun run;
  std::vector<int> places;
  run.AfterEachTick([&](int) {
    EXPECT_TRUE(run.form->Image2->Visible());
    places.push_back(run.form->Image2->Left());
    return places.size() < 45 + 2 * 51;
  });
  // The last tick comes at 300 * 147 and its check 150 ms later, so 200 ms more is enough to let
  // it run.
  run.RunUntil(Milliseconds(300 * (45 + 2 * 51) + 200));

  std::vector<int> expected;
  // The first run passes 300 at 306, after 45 ticks. Later ones start from -190 and land on 300
  // itself, which is not yet past it, so they go on to 310 and take 51 ticks.
  for (int left = -134; left <= 306; left += 10) expected.push_back(left);
  for (int cycle = 0; cycle < 2; ++cycle)
    for (int left = -190; left <= 310; left += 10) expected.push_back(left);
  EXPECT_EQ(places, expected);
  EXPECT_EQ(expected.size(), 45u + 2 * 51);
  EXPECT_TRUE(run.form->Timer1->Enabled());
}

// What the window must show with the ship's control at left: the sea from
// its top-left in Image1, the ship's non-white pixels over it, and the
// window's face wherever neither picture is.
Pixel ExpectedPixel(const RawPicture& sea, const RawPicture& ship, int left, int x, int y) {
  const int sx = x - left;
  const int sy = y - 96;
  // The ship is looked up first because it lies on top, and its white pixels fall through to the
  // sea. With left at -134, x = 0 shows the ship's column 134.
  if (sx >= 0 && sx < std::min(169, ship.Width) && sy >= 0 && sy < 73 &&
      ship.At(sx, sy) != kWhitePixel)
    return ship.At(sx, sy);
  if (x < std::min(329, sea.Width) && y >= 8 && y - 8 < std::min(249, sea.Height))
    return sea.At(x, y - 8);
  return kFace;
}

TEST(Seaslide, ShowsTheShipOverTheSeaOnceAndOnlyRepaintsWhereItWasAndIs) {
  const RawPicture sea = ReadRaw24(Stored("sea.bmp"));
  const RawPicture ship = ReadRaw24(Stored("ship.bmp"));
  SeaslideRun run;
  int checked = 0;
  run.AfterEachTick([&](int tick) {
    const int left = run.form->Image2->Left();
    const TBitmap& screen = run.Window().Screen;
    // The bar, while the ship sticks out on the right, is not the pictures'.
    const int rows = run.form->HorzScrollBar().Visible ? run.form->ClientHeight() : screen.Height();
    const auto shown = Shows(screen, [&](int x, int y) {
      // Rows of the bar are compared with themselves, so they always match.
      return y < rows ? ExpectedPixel(sea, ship, left, x, y) : screen.ScanLine(y)[x];
    });
    // Stopping at the first bad tick avoids a flood of repeats.
    if (!shown) {
      ADD_FAILURE() << "tick " << tick << ", ship at " << left << ": " << shown.message();
      return false;
    }
    // The place before is taken as left - 10, which is wrong just after the jump back, and both
    // places must show: at -150 the one before, -160, still reaches x = 9. On the right the ship
    // must not stick out of the 338 pixels.
    if (tick > 1 && left > -160 && left + 169 <= 338) {
      const TRect now = Bounds(left, 96, 169, 73).Intersect({0, 0, 338, 308});
      // With left at 6, the place before starts at -4 and is cut to 0, so the union runs from x =
      // 0 to 175.
      const TRect before = Bounds(left - 10, 96, 169, 73).Intersect({0, 0, 338, 308});
      // The two overlap, so they go as one.
      EXPECT_EQ(run.Window().LastChanged, std::vector<TRect>{before.Union(now)}) << "tick " << tick;
    }
    ++checked;
    // 48 ticks take in the jump back: the last three places are -190, -180 and -170, where the
    // ship is wholly out of view and only the sea may show.
    return tick < 48;
  });
  run.RunUntil(Milliseconds(300 * 48 + 200));
  EXPECT_EQ(checked, 48);
}

TEST(Seaslide, UnderALastingScrollBarScrollingBackCanStopTheShipForGood) {
  SeaslideRun run;
  const WindowHandle window = run.form->Handle();
  TForm1& form = *run.form;
  run.display.At(10ms, [&](HeadlessDisplay& d) {
    // At 200 wide the window is narrower than the sea picture, so the bar stays wherever the ship
    // is.
    d.ResizeOuter(window, 200, 308);
    d.Wheel(window, 0, -10, true);  // as far right as it goes
  });
  bool scrolled_back = false;
  std::optional<int> stopped_at;
  run.AfterEachTick([&](int tick) {
    EXPECT_TRUE(form.HorzScrollBar().Visible) << "tick " << tick;
    if (!form.Timer1->Enabled()) {
      if (!stopped_at) stopped_at = tick;
      EXPECT_FALSE(form.Image2->Visible());
      EXPECT_EQ(form.Image2->Left(), 112);
      // Five more ticks show that the ship stays hidden in the same place once the timer is off.
      return tick < *stopped_at + 5;
    }
    // Adding the bar's position gives the ship's place whatever the scrolling. The wheel turns
    // back only once, when that place reaches 410.
    if (!scrolled_back && form.Image2->Left() + form.HorzScrollBar().Info.Position >= 410) {
      run.display.Wheel(window, 0, 10, true);
      scrolled_back = true;
    }
    return tick < 200;
  });
  run.RunUntil(Milliseconds(300 * 200));
  // Without this the test would also pass if the ship never stopped, as the checks on a stopped
  // ship would not have run.
  ASSERT_TRUE(stopped_at.has_value());
  EXPECT_TRUE(scrolled_back);
  EXPECT_EQ(form.HorzScrollBar().Info.Position, 0);
}

TEST(Seaslide, OnADisplayWhoseFontMeasuresSixteenTheControlsGrowButTheStepStays) {
  HeadlessDisplay::Options options;
  options.PixelsPerInch = 120;
  SeaslideRun run(options);
  // Places and sizes grow by 16/13: 329 x 249 becomes 404.9 x 306.5, kept as 405 x 306, and the
  // ship's 169 x 73 becomes 208 x 90.
  EXPECT_EQ(run.form->Image1->BoundsRect(), Bounds(0, 10, 405, 306));
  EXPECT_EQ(run.form->Image2->BoundsRect(), Bounds(-177, 118, 208, 90));
  std::vector<int> places;
  run.AfterEachTick([&](int) {
    places.push_back(run.form->Image2->Left());
    return places.size() < 3;
  });
  // The third tick comes at 900 ms and its check at 1050 ms, just before the end.
  run.RunUntil(1100ms);
  EXPECT_EQ(places, (std::vector<int>{-167, -157, -147}));
}

TEST(Seaslide, RunsFromAnEmptyFolderToExitCodeZero) {
  TempDir empty;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(empty.Path());
  HeadlessDisplay display{ForTest()};
  display.At(1000ms, [](HeadlessDisplay& d) {
    const WindowHandle window = d.Windows().front();
    EXPECT_EQ(d.Window(window).Params.Caption, "Form1");
    EXPECT_EQ(d.Window(window).Params.Outer, Bounds(192, 114, 338, 308));
    TBitmap ship;
    seaships::DrawIcon(seaships::SeaslideIcon(), seaships::kWindowIconSize, ship);
    EXPECT_TRUE(SamePicture(d.Window(window).Icon, ship));
    d.RequestClose(window);
  });
  // A limit in case the close request does not end the run; the elapsed 1000 ms below shows that
  // it did.
  display.EndAt(5s);
  EXPECT_EQ(RunSeaslide(display, "/usr/bin/seaslide"), 0);
  EXPECT_EQ(display.Elapsed(), 1000ms);
  // Leave the folder before empty is destroyed at the end of the test.
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace harbor::testing
