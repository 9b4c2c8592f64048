#include <algorithm>
#include <array>
#include <cstdint>

#include "IntMath.h"
#include "SeaPicture.h"

namespace samples {
namespace {

struct GradientStop {
  int Row;
  Rgb Color;
};

constexpr std::array kSkyStops{
    GradientStop{0, {54, 106, 182}},
    GradientStop{70, {112, 164, 220}},
    GradientStop{SeaLayout::kHorizon - 1, {212, 226, 238}},
};

Rgb SkyGradient(int y) {
  for (std::size_t i = 1; i < kSkyStops.size(); ++i) {
    const GradientStop& a = kSkyStops[i - 1];
    const GradientStop& b = kSkyStops[i];
    if (y <= b.Row) return Mix(a.Color, b.Color, (y - a.Row) * 256 / (b.Row - a.Row));
  }
  return kSkyStops.back().Color;
}

std::int64_t SquaredDistanceToSun(int x, int y) {
  const std::int64_t dx = x - SeaLayout::kSunX;
  const std::int64_t dy = y - SeaLayout::kSunY;
  return dx * dx + dy * dy;
}

// A warm halo that fades with the square of the distance, then the disc
// itself with its rim smoothed over 4 × 4 samples.
Rgb AddSun(int x, int y, Rgb sky) {
  constexpr std::int64_t kGlow = 90;
  const std::int64_t d2 = SquaredDistanceToSun(x, y);
  const std::int64_t falloff =
      std::max<std::int64_t>(0, kGlow * kGlow - d2) * 256 / (kGlow * kGlow);
  Rgb lit = Mix(sky, Rgb{255, 238, 196}, static_cast<int>(falloff * falloff / 256 * 3 / 4));

  constexpr std::int64_t r = SeaLayout::kSunRadius;
  int covered = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const std::int64_t dx = 8 * (x - SeaLayout::kSunX) + 2 * sx - 3;
      const std::int64_t dy = 8 * (y - SeaLayout::kSunY) + 2 * sy - 3;
      if (dx * dx + dy * dy <= 64 * r * r) ++covered;
    }
  }
  return Mix(lit, Rgb{255, 251, 232}, covered * 16);
}

struct Puff {
  int X;
  int Y;
  int RadiusX;
  int RadiusY;
};

// Each cloud is a heap of overlapping puffs, flat at the bottom.
struct Cloud {
  int Top;
  int Bottom;
  std::array<Puff, 7> Puffs;
};

constexpr std::array kClouds{
    Cloud{14,
          58,
          {Puff{44, 46, 30, 12}, Puff{70, 36, 22, 18}, Puff{96, 40, 20, 14}, Puff{116, 48, 18, 9},
           Puff{56, 30, 14, 12}, Puff{84, 26, 14, 13}, Puff{28, 52, 14, 6}}},
    Cloud{70,
          94,
          {Puff{168, 86, 26, 7}, Puff{184, 80, 14, 9}, Puff{200, 84, 16, 7}, Puff{150, 89, 14, 4},
           Puff{216, 89, 12, 4}, Puff{174, 77, 8, 6}, Puff{192, 76, 7, 5}}},
    Cloud{
        100,
        116,
        {Puff{290, 110, 30, 5}, Puff{300, 106, 14, 5}, Puff{270, 112, 16, 3}, Puff{316, 111, 16, 3},
         Puff{282, 106, 8, 4}, Puff{252, 113, 10, 2}, Puff{310, 104, 7, 3}}},
};

// 0 outside the cloud, growing to 256 well inside it.
int CloudDensity(const Cloud& cloud, int x, int y) {
  std::int64_t best = -256;
  for (const Puff& p : cloud.Puffs) {
    const std::int64_t dx = x - p.X;
    const std::int64_t dy = y - p.Y;
    const std::int64_t rx2 = std::int64_t{p.RadiusX} * p.RadiusX;
    const std::int64_t ry2 = std::int64_t{p.RadiusY} * p.RadiusY;
    const std::int64_t inside = 256 - (dx * dx * ry2 + dy * dy * rx2) * 256 / (rx2 * ry2);
    best = std::max(best, inside);
  }
  if (best <= 0) return 0;
  const int ragged = static_cast<int>(best) - 40 + ValueNoise(x, y, 6, 7) / 4;
  return std::clamp(ragged * 3, 0, 256);
}

Rgb AddClouds(int x, int y, Rgb sky) {
  for (const Cloud& cloud : kClouds) {
    const int density = CloudDensity(cloud, x, y);
    if (density == 0) continue;
    const int depth = std::clamp((y - cloud.Top) * 256 / (cloud.Bottom - cloud.Top), 0, 256);
    const Rgb body = Mix(Rgb{253, 253, 250}, Rgb{188, 198, 216}, depth * depth / 256);
    sky = Mix(sky, body, density * 15 / 16);
  }
  return sky;
}

// A low island far away on the left, pale with haze. Its outline is a
// parabola with gentle hills on it, in sixteenths of a pixel, so the top
// pixel of each column can be partly covered.
constexpr int kIslandLeft = 2;
constexpr int kIslandRight = 104;

int IslandHeight16(int x) {
  if (x <= kIslandLeft || x >= kIslandRight) return 0;
  const int half = (kIslandRight - kIslandLeft) / 2;
  const int off = x - (kIslandLeft + half);
  const int envelope = 10 * 16 * (half * half - off * off) / (half * half);
  const int hills = 16 * (3 * Sine(x * 11 + 200) + 2 * Sine(x * 29)) / kOne;
  return std::clamp(envelope + hills * envelope / (10 * 16), 0, 13 * 16);
}

Rgb AddIsland(int x, int y, Rgb sky) {
  const int height16 = IslandHeight16(x);
  const int above16 = (SeaLayout::kHorizon - y) * 16;  // bottom edge of row y
  if (above16 - 16 >= height16) return sky;
  // Darker towards the waterline, where the haze is thinner over the land.
  const Rgb land = Mix(Rgb{142, 162, 182}, Rgb{116, 138, 160}, 256 - above16);
  const int cover = std::min(16, height16 - (above16 - 16));
  return Mix(sky, land, cover * 16);
}

// Gulls: three small dark "v" strokes.
void PaintGulls(Raster& picture) {
  struct Gull {
    int X;
    int Y;
    int Span;
  };
  constexpr std::array kGulls{Gull{150, 34, 4}, Gull{162, 40, 3}, Gull{140, 44, 3}};
  const Rgb ink{62, 72, 88};
  for (const Gull& g : kGulls) {
    for (int i = 1; i <= g.Span; ++i) {
      const int lift = i < g.Span ? i / 2 + 1 : g.Span / 2;
      picture.Plot(g.X - i, g.Y - lift, ink);
      picture.Plot(g.X + i, g.Y - lift, ink);
    }
    picture.Plot(g.X, g.Y, ink);
  }
}

}  // namespace

void PaintSky(Raster& picture) {
  for (int y = 0; y < SeaLayout::kHorizon; ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      Rgb c = AddSun(x, y, SkyGradient(y));
      c = AddClouds(x, y, c);
      picture.Set(x, y, AddIsland(x, y, c));
    }
  }
  PaintGulls(picture);
}

}  // namespace samples
