#pragma once

// What both floors share: the window's layout as seablit's, the tick's
// step, and the ship as its opaque runs (the colour key taken from the
// pixel at (1, 1), as seablit takes it).
#include <algorithm>
#include <vector>

#include "harbor/graphics/Bitmap.h"

namespace floor_ship {

constexpr int kWidth = 370;  // seablit's client area under openbox
constexpr int kHeight = 267;
constexpr int kAreaX = 8;
constexpr int kAreaY = 8;
constexpr int kAreaWidth = 326;
constexpr int kAreaHeight = 241;
constexpr int kShipY = 100;
constexpr long kStepNs = 50'000'000;

struct Run {
  int Start;
  int Length;
};

// The ship's opaque runs, row by row, and the rows that have any.
struct Ship {
  int Width = 0;
  int Height = 0;
  std::vector<std::vector<Run>> Rows;
  int InkTop = 0;
  int InkBottom = 0;
  const harbor::TBitmap* Picture = nullptr;
};

inline Ship KeyedShip(const harbor::TBitmap& picture) {
  Ship ship{picture.Width(), picture.Height(), {}, picture.Height(), 0, &picture};
  const harbor::Pixel key = picture.ScanLine(1)[1];
  ship.Rows.resize(std::size_t(ship.Height));
  for (int y = 0; y < ship.Height; ++y) {
    const harbor::Pixel* row = picture.ScanLine(y);
    for (int x = 0; x < ship.Width;) {
      if (row[x] == key) { ++x; continue; }
      const int start = x;
      while (x < ship.Width && row[x] != key) ++x;
      ship.Rows[std::size_t(y)].push_back({start, x - start});
    }
    if (!ship.Rows[std::size_t(y)].empty()) {
      ship.InkTop = std::min(ship.InkTop, y);
      ship.InkBottom = y + 1;
    }
  }
  return ship;
}

}  // namespace floor_ship
