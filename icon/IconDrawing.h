#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"

namespace seaships {

// A program's icon as shapes, so that it can be drawn at any size and
// written out as a scalable picture from the same description. Positions
// are in icon units: the icon is kIconUnits square, y downwards.
constexpr double kIconUnits = 48;

struct IconPoint {
  double X;
  double Y;
};

struct Disc {
  IconPoint Centre;
  double Radius;
};

// A rectangle with rounded corners (Radius 0 for sharp ones).
struct RoundedRect {
  double Left;
  double Top;
  double Right;
  double Bottom;
  double Radius;
};

// Corners in order; the inside by the even-odd rule.
struct Polygon {
  std::vector<IconPoint> Corners;
};

using IconShape = std::variant<Disc, RoundedRect, Polygon>;

// One colour over a shape. A Band of more than 0 keeps only that width of
// the shape inside its edge (a rim or a frame); polygons have none.
struct IconLayer {
  IconShape Shape;
  harbor::TColor Colour;
  double Band = 0;
};

// The layers are painted in order, each over those before it, and the
// whole is cut to the outline; outside it the icon is see-through. The
// first layer covers the outline.
struct IconDrawing {
  IconShape Outline;
  std::vector<IconLayer> Layers;
};

bool Contains(const IconShape& shape, IconPoint point);
bool Contains(const IconLayer& layer, IconPoint point);

// The colour at a point of the icon, none outside its outline.
std::optional<harbor::TColor> ColourAt(const IconDrawing& icon, IconPoint point);

// The size of the icon programs give their windows.
constexpr int kWindowIconSize = 48;

// Makes picture the icon at size × size pixels, each pixel the colour at its
// centre, transparent with a key colour the drawing never uses outside the
// outline.
void DrawIcon(const IconDrawing& icon, int size, harbor::TBitmap& picture);

}  // namespace seaships
