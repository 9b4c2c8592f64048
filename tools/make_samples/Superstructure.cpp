/*
 * Paints the ship's upper works at fixed picture coordinates, using the shapes from Shapes.h.
 * PaintSuperstructure goes from back to front and later calls paint over earlier ones, so the
 * order of its calls is what decides which part hides another.
 */
#include <array>

#include "Shapes.h"
#include "ShipColors.h"
#include "ShipPicture.h"

namespace samples {
namespace {

// A cream box with a darker lower half and a thin outline, so it stands out
// against a pale sky as well as against the sea.
void PaintDeckhouse(Raster& picture, int left, int top, int right, int bottom) {
  FillRect(picture, left, top, right, bottom, paint::kOutline);
  // Inset on three sides only: the wall runs down to the bottom bound, leaving no outline along
  // the base.
  FillRect(picture, left + 1, top + 1, right - 1, bottom, paint::kCream);
  FillRect(picture, left + 1, (top + bottom) / 2 + 1, right - 1, bottom, paint::kCreamShade);
}

void PaintWindowRow(Raster& picture, int left, int right, int row) {
  // Windows are 3 wide at a pitch of 5, and one that would pass `right` is dropped. From 85 to 105
  // they start at 85, 90, 95 and 100.
  for (int x = left; x + 3 <= right; x += 5)
    FillRect(picture, x, row, x + 3, row + 2, paint::kWindow);
}

void PaintFunnel(Raster& picture) {
  // Raked aft like the masts.
  constexpr std::array<Point, 4> kFunnel{Point{49, 13}, Point{62, 13}, Point{66, 22},
                                         Point{52, 22}};
  FillPolygon(picture, kFunnel, paint::kFunnelRed);
  for (int y = 13; y < 22; ++y) {
    for (int x = 48; x < 67; ++x) {
      // Repeating the fill's own test makes the bands follow the slanted sides. Rows 13 to 15
      // become the dark top, 17 and 18 the cream band, and the rest stays red.
      if (!PolygonContains(kFunnel, x, y)) continue;
      if (y < 16)
        picture.Set(x, y, paint::kFunnelTop);
      else if (y == 17 || y == 18)
        picture.Set(x, y, paint::kCream);
    }
  }
}

void PaintLifeboat(Raster& picture, int centre_x) {
  FillEllipse(picture, {centre_x, 24}, 7, 2, paint::kLifeboat);
  // Covers exactly the 13 pixels the ellipse has in row 25, so the shade doesn't spill past the
  // boat.
  FillRect(picture, centre_x - 6, 25, centre_x + 7, 26, paint::kLifeboatShade);
  DrawLine(picture, {centre_x - 5, 20}, {centre_x - 5, 22}, paint::kSteel);
  DrawLine(picture, {centre_x + 5, 20}, {centre_x + 5, 22}, paint::kSteel);
}

void PaintBridge(Raster& picture) {
  PaintDeckhouse(picture, 82, 16, 106, 21);
  FillRect(picture, 80, 16, 108, 17, paint::kOutline);  // bridge wings
  PaintWindowRow(picture, 85, 105, 18);
}

void PaintCargo(Raster& picture) {
  FillRect(picture, 110, 26, 122, 33, paint::kContainerBlue);
  FillRect(picture, 127, 27, 141, 33, paint::kContainerGreen);
  // Ribs stop one row short of the container's top and bottom edges.
  for (int x = 112; x < 122; x += 3) DrawLine(picture, {x, 27}, {x, 31}, paint::kWindow);
  for (int x = 129; x < 141; x += 3) DrawLine(picture, {x, 28}, {x, 31}, paint::kHullBlack);
}

}  // namespace

void PaintSuperstructure(Raster& picture) {
  PaintDeckhouse(picture, 24, 25, 112, 34);
  PaintWindowRow(picture, 28, 110, 28);
  // Its last row, 25, lies over the lower house's roof outline, which joins the two walls.
  PaintDeckhouse(picture, 34, 20, 100, 26);
  PaintWindowRow(picture, 58, 98, 22);
  PaintFunnel(picture);
  PaintBridge(picture);
  PaintLifeboat(picture, 42);
  PaintLifeboat(picture, 72);
  PaintCargo(picture);
}

}  // namespace samples
