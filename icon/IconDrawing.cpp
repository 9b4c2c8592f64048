/*
 * Turns an icon made of shapes into pixels by asking which layer shows at each pixel's centre.
 * DrawIcon takes the samples, ColourAt picks the layer, and InShape settles whether a point lies
 * in a shape. The inset passed down shrinks a disc or a rectangle, which is how a band is cut.
 * Nothing is blended: a pixel is wholly one layer's colour or the key.
 */
#include "IconDrawing.h"

#include <algorithm>

namespace seaships {

namespace {

// Magenta: no icon of ours paints it.
constexpr harbor::TColor kKey = harbor::RGB(255, 0, 255);

bool InDisc(const Disc& disc, IconPoint point, double inset) {
  const double dx = point.X - disc.Centre.X;
  const double dy = point.Y - disc.Centre.Y;
  const double radius = disc.Radius - inset;
  // Squaring would turn a negative radius positive, so a band wider than the disc needs the sign
  // test.
  return radius > 0 && dx * dx + dy * dy <= radius * radius;
}

bool InRoundedRect(const RoundedRect& rect, IconPoint point, double inset) {
  const double left = rect.Left + inset;
  const double top = rect.Top + inset;
  const double right = rect.Right - inset;
  const double bottom = rect.Bottom - inset;
  if (point.X < left || point.X > right || point.Y < top || point.Y > bottom) return false;
  // The nearest point of the rectangle the corners' circles sweep.
  const double radius = std::max(0.0, rect.Radius - inset);
  // std::clamp needs its bounds in order, so a rectangle's Radius may be at most half its shorter
  // side.
  const double x = std::clamp(point.X, left + radius, right - radius);
  const double y = std::clamp(point.Y, top + radius, bottom - radius);
  const double dx = point.X - x;
  const double dy = point.Y - y;
  return dx * dx + dy * dy <= radius * radius;
}

bool InPolygon(const Polygon& polygon, IconPoint point) {
  bool inside = false;
  const std::vector<IconPoint>& c = polygon.Corners;
  if (c.empty()) return false;
  for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
    // An edge counts when just one of its ends is below the point, so an outline passing through a
    // corner level with the point is counted once, and a level edge never reaches the division.
    if ((c[i].Y > point.Y) == (c[j].Y > point.Y)) continue;
    const double crossing = c[j].X + (point.Y - c[j].Y) * (c[i].X - c[j].X) / (c[i].Y - c[j].Y);
    if (point.X < crossing) inside = !inside;
  }
  return inside;
}

bool InShape(const IconShape& shape, IconPoint point, double inset) {
  if (const auto* disc = std::get_if<Disc>(&shape)) return InDisc(*disc, point, inset);
  if (const auto* rect = std::get_if<RoundedRect>(&shape)) return InRoundedRect(*rect, point, inset);
  return InPolygon(std::get<Polygon>(shape), point);
}

}  // namespace

bool Contains(const IconShape& shape, IconPoint point) { return InShape(shape, point, 0); }

bool Contains(const IconLayer& layer, IconPoint point) {
  if (!InShape(layer.Shape, point, 0)) return false;
  // A disc of radius 23 with a band of 2 keeps distances over 21 up to 23.
  return layer.Band <= 0 || !InShape(layer.Shape, point, layer.Band);
}

std::optional<harbor::TColor> ColourAt(const IconDrawing& icon, IconPoint point) {
  if (!Contains(icon.Outline, point)) return std::nullopt;
  // The last layer painted is the one seen, so the search runs backwards and stops at the first
  // hit.
  for (auto layer = icon.Layers.rbegin(); layer != icon.Layers.rend(); ++layer)
    if (Contains(*layer, point)) return layer->Colour;
  return std::nullopt;
}

void DrawIcon(const IconDrawing& icon, int size, harbor::TBitmap& picture) {
  picture.SetSize(size, size);
  // At size 24 a pixel is 2 units wide, so the first two columns sample at 1 and 3.
  const double unit = kIconUnits / size;
  for (int y = 0; y < size; ++y) {
    harbor::Pixel* row = picture.ScanLine(y);
    for (int x = 0; x < size; ++x) {
      const auto colour = ColourAt(icon, {(x + 0.5) * unit, (y + 0.5) * unit});
      row[x] = harbor::PixelFromColor(colour.value_or(kKey));
    }
  }
  picture.Changed();
  picture.SetTransparentColor(kKey);
  picture.SetTransparent(true);
}

}  // namespace seaships
