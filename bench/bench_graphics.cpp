// The drawing that seablit does per animation step, each timed beside a
// plain memcpy of the ship's bytes in the same run. The counter x_memcpy is
// how many such memcpys one iteration costs; one whole step should stay at
// or under 5, and the row-by-row benchmark shows how much of that copying by
// rows costs by itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/PictureArea.h"
#include "harbor/graphics/Rect.h"

namespace {

using harbor::Pixel;
using harbor::PictureArea;
using harbor::TBitmap;
using harbor::TRect;

constexpr int kShipW = 160;
constexpr int kShipH = 78;
constexpr int kAreaW = 326;
constexpr int kAreaH = 241;
constexpr int kShipY = 100;
constexpr std::size_t kShipBytes = std::size_t(kShipW) * kShipH * sizeof(Pixel);
constexpr Pixel kKey = 0x00FF00FF;

// A ship on a key-coloured ground: a hull widening towards the deck, a
// cabin, and portholes of the key colour inside the body, so that rows have
// several opaque runs as a real ship picture would.
bool IsShip(int x, int y) {
  const bool hull = y >= 44 && x >= 8 + (kShipH - y) / 3 && x < kShipW - 4 - (kShipH - y) / 4;
  const bool cabin = y >= 20 && y < 44 && x >= 50 && x < 120;
  const bool mast = y < 20 && x >= 84 && x < 88;
  const bool porthole = y >= 52 && y < 56 && (x - 24) % 16 < 4 && x >= 24 && x < 140;
  return (hull || cabin || mast) && !porthole;
}

std::unique_ptr<TBitmap> MakeShip() {
  std::vector<Pixel> pixels;
  for (int y = 0; y < kShipH; ++y)
    for (int x = 0; x < kShipW; ++x)
      pixels.push_back(IsShip(x, y) ? harbor::PixelFromRGB(std::uint8_t(x), 40, std::uint8_t(y))
                                    : kKey);
  auto ship = std::make_unique<TBitmap>();
  ship->Assign(kShipW, kShipH, std::move(pixels), nullptr);
  ship->SetTransparent(true);
  ship->SetTransparentColor(ship->Canvas().Pixels(1, 1));
  return ship;
}

std::unique_ptr<TBitmap> MakeSea() {
  std::vector<Pixel> pixels;
  for (int y = 0; y < kAreaH; ++y)
    for (int x = 0; x < kAreaW; ++x)
      pixels.push_back(harbor::PixelFromRGB(20, std::uint8_t(x + y), std::uint8_t(160 + y / 4)));
  auto sea = std::make_unique<TBitmap>();
  sea->Assign(kAreaW, kAreaH, std::move(pixels), nullptr);
  return sea;
}

std::unique_ptr<TBitmap> MakeSurface() {
  auto surface = std::make_unique<TBitmap>();
  surface->SetSize(kAreaW, kAreaH);
  return surface;
}

using Clock = std::chrono::steady_clock;

// Nanoseconds per call of the fastest of a few batches, so that a batch
// slowed by other work on the machine doesn't count.
template <typename Work>
double BestNanosPerCall(Work work) {
  constexpr int kBatches = 7;
  constexpr int kCalls = 200;
  double best = 1e300;
  for (int b = 0; b < kBatches; ++b) {
    const auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) {
      work();
      benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> took = Clock::now() - start;
    best = std::min(best, took.count() / kCalls);
  }
  return best;
}

// Runs the benchmark loop around one operation, then reports its cost in
// memcpys of the ship's bytes, both measured the same way in the same run.
template <typename Operation>
void TimeAgainstMemcpy(benchmark::State& state, Operation operation) {
  for (auto _ : state) {
    operation();
    benchmark::ClobberMemory();
  }
  std::vector<char> from(kShipBytes, 1), to(kShipBytes);
  const auto copy = [&] {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
  };
  state.counters["x_memcpy"] = BestNanosPerCall(operation) / BestNanosPerCall(copy);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kShipBytes));
}

void BM_KeyedDrawOfShip(benchmark::State& state) {
  auto ship = MakeShip();
  auto surface = MakeSurface();
  ship->Mask();
  TimeAgainstMemcpy(state, [&] { surface->Canvas().Draw(80, kShipY, *ship); });
}
BENCHMARK(BM_KeyedDrawOfShip);

void BM_CopyRectOfShipRect(benchmark::State& state) {
  auto sea = MakeSea();
  TBitmap under;
  under.SetSize(kShipW, kShipH);
  const TRect ship_rect = harbor::Bounds(80, kShipY, kShipW, kShipH);
  const TRect under_rect = harbor::Rect(0, 0, kShipW, kShipH);
  TimeAgainstMemcpy(state,
                    [&] { under.Canvas().CopyRect(under_rect, sea->Canvas(), ship_rect); });
}
BENCHMARK(BM_CopyRectOfShipRect);

// The floor under every ship-sized drawing: the ship's rectangle copied out
// of the sea row by row with bare memcpy calls, no clipping or bookkeeping.
// Against one memcpy of the same bytes it shows what copying by rows costs
// on this machine by itself.
void BM_RowByRowMemcpyOfShipRect(benchmark::State& state) {
  auto sea = MakeSea();
  TBitmap under;
  under.SetSize(kShipW, kShipH);
  TimeAgainstMemcpy(state, [&] {
    for (int y = 0; y < kShipH; ++y)
      std::memcpy(under.ScanLine(y), sea->ScanLine(kShipY + y) + 80, kShipW * sizeof(Pixel));
    benchmark::DoNotOptimize(under.ScanLine(0));
  });
}
BENCHMARK(BM_RowByRowMemcpyOfShipRect);

// One tick as seablit does it, on a picture area: restore the sea under the
// ship, move it, save the sea under the new place, draw the ship. The ship
// runs only where it shows whole, so every step costs the most it can.
void BM_AnimationStep(benchmark::State& state) {
  int drawn = 0;
  PictureArea area([] { return harbor::TSize{kAreaW, kAreaH}; },
                   [&drawn](const harbor::TRect&) { ++drawn; });
  auto sea = MakeSea();
  auto ship = MakeShip();
  TBitmap under;
  under.SetWidth(kShipW);
  under.SetHeight(kShipH);
  under.SetPalette(sea->Palette());
  under.Canvas().SetCopyMode(harbor::cmSrcCopy);
  const TRect under_rect = harbor::Rect(0, 0, kShipW, kShipH);
  area.Canvas().Draw(0, 0, *sea);
  int ship_x = 0;
  under.Canvas().CopyRect(under_rect, sea->Canvas(), harbor::Bounds(ship_x, kShipY, kShipW, kShipH));
  TimeAgainstMemcpy(state, [&] {
    area.Canvas().Draw(ship_x, kShipY, under);
    ship_x = ship_x + 1 > kAreaW - kShipW ? 0 : ship_x + 1;
    under.Canvas().CopyRect(under_rect, sea->Canvas(),
                            harbor::Bounds(ship_x, kShipY, kShipW, kShipH));
    area.Canvas().Draw(ship_x, kShipY, *ship);
  });
  benchmark::DoNotOptimize(drawn);
}
BENCHMARK(BM_AnimationStep);

}  // namespace

BENCHMARK_MAIN();
