#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "harbor/display/headless/HeadlessDisplay.h"
#include "harbor/graphics/Bitmap.h"

namespace harbor::testing {

// The first pixel where screen differs from expected(x, y), named with both
// colours; empty when there is none.
inline std::string FirstDifference(const TBitmap& screen,
                                   const std::function<Pixel(int, int)>& expected) {
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x)
      if (screen.ScanLine(y)[x] != expected(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d) is %06X, expected %06X", x, y,
                      screen.ScanLine(y)[x], expected(x, y));
        return text;
      }
  return "";
}

// Runs check halfway between the ticks of a timer of the given interval
// that started with the display, so after each tick and its repaint, for as
// long as it returns true.
inline void AfterEachTick(HeadlessDisplay& display, Milliseconds interval,
                          std::function<bool(int tick)> check) {
  struct Schedule {
    static void At(HeadlessDisplay& display, Milliseconds interval,
                   std::shared_ptr<std::function<bool(int)>> check, int tick) {
      display.At(interval * tick + interval / 2, [=](HeadlessDisplay& d) {
        if ((*check)(tick)) At(d, interval, check, tick + 1);
      });
    }
  };
  Schedule::At(display, interval, std::make_shared<std::function<bool(int)>>(std::move(check)), 1);
}

}  // namespace harbor::testing
