#include "ShipIcon.h"

namespace seaships {

using harbor::Pixel;
using harbor::RGB;
using harbor::TColor;

namespace {

constexpr TColor kKey = RGB(255, 0, 255);
constexpr TColor kRim = RGB(18, 60, 120);
constexpr TColor kSky = RGB(40, 110, 200);
constexpr TColor kSea = RGB(20, 80, 160);
constexpr TColor kFoam = RGB(150, 200, 240);
constexpr TColor kHull = RGB(110, 50, 20);
constexpr TColor kMast = RGB(60, 35, 15);
constexpr TColor kSail = RGB(250, 250, 245);
constexpr TColor kShadedSail = RGB(215, 220, 225);

constexpr double kCentre = kShipIconSize / 2.0;
constexpr double kRadius = kShipIconSize / 2.0 - 1;
constexpr int kWaterline = 33;

// Inside the triangle with a vertical edge at x = edge from top to bottom
// and its tip on the bottom row at x = tip.
bool InSail(double x, double y, double edge, double top, double bottom, double tip) {
  if (y < top || y > bottom) return false;
  const double reach = edge + (tip - edge) * (y - top) / (bottom - top);
  return edge < tip ? (x >= edge && x <= reach) : (x <= edge && x >= reach);
}

// The hull narrows from the deck down to the keel.
bool InHull(double x, double y) {
  if (y < 28 || y > kWaterline + 1) return false;
  const double inset = (y - 28) * 0.8;
  return x >= 9 + inset && x <= 39 - inset;
}

TColor BackgroundAt(double x, double y) {
  const double dx = x - kCentre;
  const double dy = y - kCentre;
  const double distance_squared = dx * dx + dy * dy;
  if (distance_squared > kRadius * kRadius) return kKey;
  if (distance_squared > (kRadius - 2) * (kRadius - 2)) return kRim;
  if (y < kWaterline) return kSky;
  // A crest every eight columns, one row above the water.
  return (int(y) == kWaterline && int(x) % 8 < 3) ? kFoam : kSea;
}

TColor ColourAt(int column, int row) {
  const double x = column + 0.5;
  const double y = row + 0.5;
  const TColor background = BackgroundAt(x, y);
  if (background == kKey || background == kRim) return background;
  if (InHull(x, y)) return kHull;
  if (x >= 23 && x < 25 && y >= 7 && y < 28) return kMast;
  if (InSail(x, y, 25.5, 9, 26, 37)) return kSail;
  if (InSail(x, y, 22.5, 12, 26, 13)) return kShadedSail;
  return background;
}

}  // namespace

void DrawShipIcon(harbor::TBitmap& icon) {
  icon.SetSize(kShipIconSize, kShipIconSize);
  for (int y = 0; y < kShipIconSize; ++y) {
    Pixel* row = icon.ScanLine(y);
    for (int x = 0; x < kShipIconSize; ++x) row[x] = harbor::PixelFromColor(ColourAt(x, y));
  }
  icon.Changed();
  icon.SetTransparentColor(kKey);
  icon.SetTransparent(true);
}

}  // namespace seaships
