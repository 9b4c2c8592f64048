// One step of seaslide's ship control, repainted: what the window does for
// it between two ticks, beside a plain copy of the two ship rectangles it
// repaints.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Unit1.h"
#include "harbor/display/headless/HeadlessDisplay.h"

namespace {

using harbor::HeadlessDisplay;

constexpr std::size_t kShipRectBytes = 169 * 73 * sizeof(harbor::Pixel);

void BM_SlideStepRepaint(benchmark::State& state) {
  HeadlessDisplay display;
  TApplication application(display, "seaslide");
  TForm1& form = application.CreateForm<TForm1>();
  form.Update();
  TObject sender;
  for (auto _ : state) {
    form.Timer1Timer(sender);
    form.Update();
    // Keep the ship where the whole of it shows, so every step costs the same.
    if (form.Image2->Left() > 150) form.Image2->SetLeft(-10);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kShipRectBytes));
}
BENCHMARK(BM_SlideStepRepaint);

void BM_MemcpyTwoShipRects(benchmark::State& state) {
  std::vector<char> from(2 * kShipRectBytes, 1), to(2 * kShipRectBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.size()));
}
BENCHMARK(BM_MemcpyTwoShipRects);

}  // namespace

BENCHMARK_MAIN();
