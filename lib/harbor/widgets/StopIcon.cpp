#include "harbor/widgets/StopIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace harbor {

namespace {

// Geometry in the units of the 32-pixel icon.
constexpr double kDiscCentre = 15.0;
constexpr double kDiscRadius = 14.5;
constexpr double kRimWidth = 1.25;
constexpr double kShadowOffset = 1.5;
constexpr double kCrossReach = 6.0;      // from the centre along each axis
constexpr double kCrossHalfWidth = 1.9;  // of each stroke
constexpr int kSamples = 4;              // per pixel along each axis

struct Rgb {
  double R, G, B;
};

constexpr Rgb kRim{128, 0, 0};
constexpr Rgb kRed{230, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr double kShadowStrength = 0.45;

Rgb FromPixel(Pixel p) {
  return {double((p >> 16) & 0xFF), double((p >> 8) & 0xFF), double(p & 0xFF)};
}

Pixel ToPixel(const Rgb& c) {
  auto channel = [](double v) { return Pixel(std::clamp(std::lround(v), 0L, 255L)); };
  return (channel(c.R) << 16) | (channel(c.G) << 8) | channel(c.B);
}

// Distance from (u, v) to the segment from -reach to +reach on the diagonal
// through the centre with slope sign.
double DistanceToStroke(double u, double v, double sign) {
  const double along = std::clamp((u + sign * v) / 2.0, -kCrossReach, kCrossReach);
  const double du = u - along;
  const double dv = v - sign * along;
  return std::sqrt(du * du + dv * dv);
}

// The colour at one sample point (icon units) over the background.
Rgb Sample(double px, double py, const Rgb& background) {
  const double u = px - kDiscCentre;
  const double v = py - kDiscCentre;
  const double r = std::sqrt(u * u + v * v);
  if (r <= kDiscRadius) {
    if (std::min(DistanceToStroke(u, v, 1), DistanceToStroke(u, v, -1)) <= kCrossHalfWidth)
      return kWhite;
    return r > kDiscRadius - kRimWidth ? kRim : kRed;
  }
  const double su = u - kShadowOffset;
  const double sv = v - kShadowOffset;
  if (su * su + sv * sv <= kDiscRadius * kDiscRadius) {
    const double keep = 1.0 - kShadowStrength;
    return {background.R * keep, background.G * keep, background.B * keep};
  }
  return background;
}

Pixel IconPixel(int ix, int iy, double scale, Pixel under) {
  const Rgb background = FromPixel(under);
  Rgb sum{0, 0, 0};
  for (int sy = 0; sy < kSamples; ++sy)
    for (int sx = 0; sx < kSamples; ++sx) {
      const Rgb c = Sample((ix + (sx + 0.5) / kSamples) / scale,
                           (iy + (sy + 0.5) / kSamples) / scale, background);
      sum = {sum.R + c.R, sum.G + c.G, sum.B + c.B};
    }
  constexpr double n = kSamples * kSamples;
  return ToPixel({sum.R / n, sum.G / n, sum.B / n});
}

}  // namespace

void DrawStopIcon(TBitmap& target, int x, int y, int size, const TRect& clip) {
  const TRect area = Bounds(x, y, size, size).Intersect(clip).Intersect(target.BoundsRect());
  if (area.IsEmpty()) return;
  const double scale = double(size) / kStopIconSize;
  for (int py = area.Top; py < area.Bottom; ++py) {
    Pixel* row = target.ScanLine(py);
    for (int px = area.Left; px < area.Right; ++px)
      row[px] = IconPixel(px - x, py - y, scale, row[px]);
  }
  target.Changed();
}

}  // namespace harbor
