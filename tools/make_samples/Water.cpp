#include <algorithm>
#include <array>
#include <cstdint>

#include "IntMath.h"
#include "SeaPicture.h"

namespace samples {
namespace {

// A wave train on the flat sea, foreshortened as the eye sees it: at a row
// `depth` quarter-pixels below the horizon its phase is (Ahead + Across *
// pixels right of the centre) * kTurn / depth, so crests crowd together
// towards the horizon and fan out from a vanishing point.
struct Wave {
  int Ahead;
  int Across;
  int Height;
  int Phase;
};

constexpr std::array kWaves{
    Wave{4400, 3, 100, 0},    Wave{3000, -8, 60, 300}, Wave{3700, 10, 50, 700},
    Wave{9100, -25, 22, 100}, Wave{11300, 30, 18, 50}, Wave{15700, -40, 10, 420},
};

// Lifts the horizon off the sea a little: quarter-pixels of depth added
// before dividing, so the first row isn't infinitely far away.
constexpr int kNearHorizon = 6;

struct Surface {
  int Height;  // crest positive, trough negative
  int Tilt;    // towards the sky positive
};

Surface SampleSurface(int quarter_x, int depth) {
  const int across = quarter_x - 4 * SeaLayout::kWidth / 2;
  Surface s{0, 0};
  for (const Wave& w : kWaves) {
    const std::int64_t phase =
        (4 * std::int64_t{w.Ahead} + std::int64_t{w.Across} * across) * kTurn / (4 * depth) +
        w.Phase;
    s.Height += w.Height * Sine(phase) / kOne;
    s.Tilt += w.Height * (w.Ahead / 100) * Cosine(phase) / kOne / 40;
  }
  return s;
}

struct GradientStop {
  int Depth;
  Rgb Color;
};

constexpr std::array kSeaStops{
    GradientStop{0, {84, 124, 158}},
    GradientStop{24, {44, 98, 140}},
    GradientStop{SeaLayout::kHeight - SeaLayout::kHorizon, {16, 66, 108}},
};

Rgb SeaGradient(int rows_below) {
  for (std::size_t i = 1; i < kSeaStops.size(); ++i) {
    const GradientStop& a = kSeaStops[i - 1];
    const GradientStop& b = kSeaStops[i];
    if (rows_below <= b.Depth) {
      return Mix(a.Color, b.Color, (rows_below - a.Depth) * 256 / (b.Depth - a.Depth));
    }
  }
  return kSeaStops.back().Color;
}

// How much of a glint the sun throws on a facet at this column: the path of
// glints widens towards the viewer.
int SunPath(int x, int rows_below) {
  const int half_width = 4 + rows_below * 2 / 5;
  const int off = std::abs(x - SeaLayout::kSunX);
  return std::max(0, 256 - off * 256 / half_width);
}

Rgb ShadeSample(int x, int rows_below, Surface s, Rgb base) {
  // Waves far off melt into the haze instead of flickering.
  const int clarity = std::clamp(rows_below * 256 / 60, 20, 256);
  const int tilt = s.Tilt * clarity / 256;
  Rgb c = tilt > 0 ? Mix(base, Rgb{150, 192, 220}, tilt * 2) : Mix(base, Rgb{8, 40, 74}, -tilt * 2);
  const int glint = SunPath(x, rows_below);
  if (glint > 0 && s.Tilt > 40) c = Mix(c, Rgb{255, 246, 214}, glint * (s.Tilt - 40) / 40);
  if (s.Height > 120 && rows_below > 20) {
    const int foam = (s.Height - 120) * 6 * clarity / 256;
    c = Mix(c, Rgb{228, 238, 242}, foam);
  }
  return c;
}

Rgb WaterPixel(int x, int y) {
  const int rows_below = y - SeaLayout::kHorizon;
  const Rgb base = SeaGradient(rows_below);
  int r = 0;
  int g = 0;
  int b = 0;
  // 2 × 2 samples per pixel soften the aliasing of crests narrower than a row.
  for (int sy = 0; sy < 2; ++sy) {
    for (int sx = 0; sx < 2; ++sx) {
      const int depth = 4 * rows_below + 2 * sy + 1 + kNearHorizon;
      const Surface s = SampleSurface(4 * x + 2 * sx + 1, depth);
      const Rgb c = ShadeSample(x, rows_below, s, base);
      r += c.R;
      g += c.G;
      b += c.B;
    }
  }
  return Rgb{static_cast<std::uint8_t>(r / 4), static_cast<std::uint8_t>(g / 4),
             static_cast<std::uint8_t>(b / 4)};
}

}  // namespace

void PaintWater(Raster& picture) {
  for (int y = SeaLayout::kHorizon; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) picture.Set(x, y, WaterPixel(x, y));
  }
}

}  // namespace samples
