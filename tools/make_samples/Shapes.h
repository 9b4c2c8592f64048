#pragma once

#include <span>

#include "Raster.h"

namespace samples {

struct Point {
  int X;
  int Y;
};

// Hard-edged shapes: the ship is drawn over a key colour, and blended edges
// would leave a pale fringe around it on the sea. Pixel (x, y) counts as
// inside when its centre (x + ½, y + ½) is.
void FillRect(Raster& picture, int left, int top, int right, int bottom, Rgb color);
void FillPolygon(Raster& picture, std::span<const Point> corners, Rgb color);
void FillEllipse(Raster& picture, Point centre, int radius_x, int radius_y, Rgb color);
// Every pixel the straight line from `from` to `to` passes, both ends included.
void DrawLine(Raster& picture, Point from, Point to, Rgb color);

// Whether pixel (x, y) lies inside, by the same rule the fill uses.
bool PolygonContains(std::span<const Point> corners, int x, int y);

}  // namespace samples
