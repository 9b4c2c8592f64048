#pragma once

#include <functional>
#include <memory>

#include "harbor/display/headless/HeadlessDisplay.h"
#include "support/PixelMatch.h"

namespace harbor::testing {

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
