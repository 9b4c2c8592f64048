// Output pixels and the compositor's units: the sizes SDL is asked for and
// the places it reports.
#include <gtest/gtest.h>

#include "harbor/display/sdl/WaylandWindow.h"

namespace harbor::testing {
namespace {

// Pixels are divided by the scale and rounded up, so the window never has fewer pixels than asked
// for: 309 at scale 2 gives 155 units, which cover 310. Neither side goes below one unit, even for
// an empty size.
TEST(WaylandWindow, AWindowHasAtLeastItsPixelsInWholeUnits) {
  struct Case {
    TSize pixels;
    int scale;
    TSize units;
  };
  const Case cases[] = {{{372, 292}, 1, {372, 292}}, {{372, 292}, 2, {186, 146}},
                        {{338, 309}, 2, {169, 155}}, {{1, 1}, 3, {1, 1}},
                        {{0, 0}, 2, {1, 1}}};
  for (const Case& c : cases) {
    const TSize units = WindowUnitsFor(c.pixels, c.scale);
    EXPECT_EQ(units.Width, c.units.Width) << c.pixels.Width << " at " << c.scale;
    EXPECT_EQ(units.Height, c.units.Height) << c.pixels.Height << " at " << c.scale;
  }
}

TEST(WaylandWindow, PlacesAndSizesComeInOutputPixels) {
  DisplayEvent mouse;
  mouse.Kind = EventKind::MouseDown;
  mouse.X = 15;
  mouse.Y = 20;
  mouse.Button = MouseButton::Right;
  const DisplayEvent scaled = InOutputPixels(mouse, 2);
  EXPECT_EQ(scaled.X, 30);
  EXPECT_EQ(scaled.Y, 40);
  EXPECT_EQ(scaled.Button, MouseButton::Right);

  // Each of these kinds has its place scaled, 15 * 3 = 45, while the wheel's count stays at -1.
  for (const EventKind kind : {EventKind::MouseUp, EventKind::MouseMove, EventKind::Wheel}) {
    DisplayEvent event = mouse;
    event.Kind = kind;
    event.WheelY = -1;
    EXPECT_EQ(InOutputPixels(event, 3).X, 45) << int(kind);
    EXPECT_EQ(InOutputPixels(event, 3).WheelY, -1) << "notches are no place";
  }

  // The way back from the 372 by 292 case above: 186 * 2 and 146 * 2 restore the size in pixels.
  DisplayEvent resized;
  resized.Kind = EventKind::Resized;
  resized.Width = 186;
  resized.Height = 146;
  EXPECT_EQ(InOutputPixels(resized, 2).Width, 372);
  EXPECT_EQ(InOutputPixels(resized, 2).Height, 292);

  // A key event has no place to convert, so its X passes through as 7 and does not become 14.
  DisplayEvent key;
  key.Kind = EventKind::KeyDown;
  key.X = 7;
  EXPECT_EQ(InOutputPixels(key, 2).X, 7);
}

}  // namespace
}  // namespace harbor::testing
