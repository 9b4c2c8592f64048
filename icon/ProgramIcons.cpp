/*
 * Describes two icons as stacks of flat shapes on a grid of 48 units and hands out one shared copy
 * of each. Each maker sets the outline, then adds layers from the back to the front, so the order
 * of the push_back calls decides what hides what. Backgrounds are plain boxes over the whole
 * square, as the outline cuts them to shape later.
 */
#include "ProgramIcons.h"

namespace seaships {

using harbor::RGB;

namespace {

RoundedRect Box(double left, double top, double right, double bottom) {
  return {left, top, right, bottom, 0};
}

IconDrawing MakeSeablitIcon() {
  constexpr IconPoint kCentre{24, 24};
  constexpr double kWaterline = 33;
  IconDrawing icon{Disc{kCentre, 23}, {}};
  auto& layers = icon.Layers;
  layers.push_back({Box(0, 0, 48, 48), RGB(40, 110, 200)});               // sky
  layers.push_back({Box(0, kWaterline, 48, 48), RGB(20, 80, 160)});       // sea
  // Six crests, 3 units wide, start at 0, 8 and so on up to 40; the hull, added later, hides those
  // behind it.
  for (double x = 0; x < 48; x += 8)                                        // crests
    layers.push_back({Box(x, kWaterline, x + 3, kWaterline + 1), RGB(150, 200, 240)});
  layers.push_back({Polygon{{{22.5, 12}, {22.5, 26}, {13, 26}}}, RGB(215, 220, 225)});
  layers.push_back({Polygon{{{25.5, 9}, {25.5, 26}, {37, 26}}}, RGB(250, 250, 245)});
  layers.push_back({Box(23, 7, 25, 28), RGB(60, 35, 15)});                 // mast
  // The hull ends at 34, one unit below the waterline, so the ship sits in the water and not on
  // it.
  layers.push_back({Polygon{{{9, 28}, {39, 28}, {34.2, 34}, {13.8, 34}}}, RGB(110, 50, 20)});
  // It repeats the outline's disc and comes last, so the rim stays whole over sky and sea.
  layers.push_back({Disc{kCentre, 23}, RGB(18, 60, 120), 2});              // rim
  return icon;
}

IconDrawing MakeSeaslideIcon() {
  const RoundedRect frame{1, 7, 47, 41, 5};
  IconDrawing icon{frame, {}};
  auto& layers = icon.Layers;
  layers.push_back({Box(0, 0, 48, 48), RGB(250, 165, 70)});                // evening sky
  layers.push_back({Disc{{39, 15}, 4.5}, RGB(255, 232, 130)});              // sun
  layers.push_back({Box(0, 31, 48, 48), RGB(16, 96, 112)});                 // sea
  // The strokes it slides on, behind the ship.
  layers.push_back({Box(5, 21, 14, 23), RGB(255, 248, 235)});
  // This stroke starts at 3, just where the frame's band, from 1 to 3, ends.
  layers.push_back({Box(3, 26, 14, 28), RGB(255, 248, 235)});
  layers.push_back({Box(30, 14, 34, 22), RGB(190, 35, 30)});                // funnel
  layers.push_back({Box(30, 14, 34, 16), RGB(40, 30, 30)});                 // its top
  layers.push_back({Box(21, 21, 38, 28), RGB(245, 245, 240)});              // superstructure
  layers.push_back({Box(23, 23, 36, 25), RGB(60, 90, 120)});                // windows
  layers.push_back({Polygon{{{16, 28}, {45, 28}, {41, 35}, {19, 35}}}, RGB(70, 30, 25)});
  layers.push_back({frame, RGB(70, 45, 30), 2});                           // frame
  return icon;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const IconDrawing& SeablitIcon() {
  static const IconDrawing icon = MakeSeablitIcon();
  return icon;
}

const IconDrawing& SeaslideIcon() {
  static const IconDrawing icon = MakeSeaslideIcon();
  return icon;
}

}  // namespace seaships
