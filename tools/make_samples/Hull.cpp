#include <array>

#include "Shapes.h"
#include "ShipColors.h"
#include "ShipPicture.h"

namespace samples {
namespace {

// Sheer rising to a raked bow on the right, a rounded counter stern on the
// left, flat keel along row 48.
constexpr std::array<Point, 12> kHull{
    Point{2, 31},   Point{40, 33},  Point{90, 34},  Point{130, 32}, Point{159, 28}, Point{155, 34},
    Point{150, 40}, Point{141, 47}, Point{136, 49}, Point{14, 49},  Point{6, 44},   Point{3, 37},
};

constexpr int kBootTopRow = 45;
constexpr int kPortholeRow = 36;

Rgb HullColor(int x, int y) {
  if (y > kBootTopRow) return paint::kBottomRed;
  if (y == kBootTopRow) return paint::kBootTop;
  // The topmost row of the side catches the light.
  const bool top_edge = y == 0 || !PolygonContains(kHull, x, y - 1);
  return top_edge ? paint::kHullSheen : paint::kHullBlack;
}

void PaintPortholes(Raster& picture) {
  for (int x = 18; x <= 132; x += 7) {
    FillRect(picture, x, kPortholeRow, x + 2, kPortholeRow + 2, paint::kPorthole);
  }
}

void PaintAnchor(Raster& picture) {
  FillRect(picture, 146, 33, 149, 35, paint::kSteel);
  DrawLine(picture, {147, 35}, {147, 38}, paint::kSteel);
  DrawLine(picture, {145, 38}, {149, 38}, paint::kSteel);
}

}  // namespace

void PaintHull(Raster& picture) {
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (PolygonContains(kHull, x, y)) picture.Set(x, y, HullColor(x, y));
    }
  }
  PaintPortholes(picture);
  PaintAnchor(picture);
}

}  // namespace samples
