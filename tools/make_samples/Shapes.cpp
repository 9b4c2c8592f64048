/*
 * Rasterises rectangles, polygons, ellipses and lines into single Plot calls, in integer
 * arithmetic throughout. FillPolygon scans the corners' bounding box and asks PolygonContains
 * about each pixel, so a caller repeating that test over the same corners gets the same pixels.
 * Rectangles stop short of their right and bottom bounds, while ellipses and lines include their
 * extreme pixels.
 */
#include "Shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace samples {

void FillRect(Raster& picture, int left, int top, int right, int bottom, Rgb color) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) picture.Plot(x, y, color);
  }
}

bool PolygonContains(std::span<const Point> corners, int x, int y) {
  // Even-odd rule on doubled coordinates, so pixel centres are whole numbers.
  const std::int64_t px = 2 * std::int64_t{x} + 1;
  const std::int64_t py = 2 * std::int64_t{y} + 1;
  bool inside = false;
  // Starting j at the last corner closes the outline. With no corners the size wraps, but the loop
  // never runs and the answer is false.
  for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const std::int64_t xi = 2 * std::int64_t{corners[i].X};
    const std::int64_t yi = 2 * std::int64_t{corners[i].Y};
    const std::int64_t xj = 2 * std::int64_t{corners[j].X};
    const std::int64_t yj = 2 * std::int64_t{corners[j].Y};
    // Skips edges that don't cross the row, horizontal ones included, so yj - yi is never zero
    // below.
    if ((yi > py) == (yj > py)) continue;
    // Is the centre left of where the edge crosses its row? Compared
    // without dividing, with the sign of (yj - yi) folded in.
    const std::int64_t lhs = (px - xi) * (yj - yi);
    const std::int64_t rhs = (xj - xi) * (py - yi);
    // For corners i (0, 0) and j (4, 4), pixel (0, 2) gives lhs 1 * 8 = 8 and rhs 8 * 5 = 40, so
    // this edge toggles.
    if ((yj > yi) ? lhs < rhs : lhs > rhs) inside = !inside;
  }
  return inside;
}

void FillPolygon(Raster& picture, std::span<const Point> corners, Rgb color) {
  if (corners.size() < 3) return;
  const auto [min_x, max_x] = std::minmax_element(corners.begin(), corners.end(),
                                                  [](Point a, Point b) { return a.X < b.X; });
  const auto [min_y, max_y] = std::minmax_element(corners.begin(), corners.end(),
                                                  [](Point a, Point b) { return a.Y < b.Y; });
  for (int y = min_y->Y; y < max_y->Y; ++y) {
    for (int x = min_x->X; x < max_x->X; ++x) {
      if (PolygonContains(corners, x, y)) picture.Plot(x, y, color);
    }
  }
}

void FillEllipse(Raster& picture, Point centre, int radius_x, int radius_y, Rgb color) {
  const std::int64_t rx2 = std::int64_t{radius_x} * radius_x;
  const std::int64_t ry2 = std::int64_t{radius_y} * radius_y;
  for (int y = centre.Y - radius_y; y <= centre.Y + radius_y; ++y) {
    for (int x = centre.X - radius_x; x <= centre.X + radius_x; ++x) {
      const std::int64_t dx = x - centre.X;
      const std::int64_t dy = y - centre.Y;
      // The ellipse equation multiplied through by rx2 * ry2 to avoid division. Radii 7 and 2 give
      // a limit of 196, so the rows are 1, 13, 15, 13 and 1 pixels wide.
      if (dx * dx * ry2 + dy * dy * rx2 <= rx2 * ry2) picture.Plot(x, y, color);
    }
  }
}

void DrawLine(Raster& picture, Point from, Point to, Rgb color) {
  const int dx = std::abs(to.X - from.X);
  const int dy = -std::abs(to.Y - from.Y);
  const int step_x = from.X < to.X ? 1 : -1;
  const int step_y = from.Y < to.Y ? 1 : -1;
  int error = dx + dy;
  Point p = from;
  while (true) {
    picture.Plot(p.X, p.Y, color);
    if (p.X == to.X && p.Y == to.Y) return;
    // Taken before either step, so both tests judge the same error and can fire together as a
    // diagonal move. From (0, 0) to (2, 1) this plots (0, 0), (1, 1) and (2, 1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      p.X += step_x;
    }
    if (twice <= dx) {
      error += dx;
      p.Y += step_y;
    }
  }
}

}  // namespace samples
