#pragma once

#include <functional>
#include <memory>
#include <source_location>

#include "harbor/display/headless/HeadlessDisplay.h"
#include "support/PixelMatch.h"

namespace harbor::testing {

// Runs check halfway between the ticks of a timer of the given interval
// that started with the display, so after each tick and its repaint, for as
// long as it returns true. A check the run ends before is reported at the
// caller's line, as any action that never ran.
inline void AfterEachTick(HeadlessDisplay& display, Milliseconds interval,
                          std::function<bool(int tick)> check,
                          std::source_location where = std::source_location::current()) {
  struct Schedule {
    static void At(HeadlessDisplay& display, Milliseconds interval,
                   std::shared_ptr<std::function<bool(int)>> check, int tick,
                   std::source_location where) {
      display.At(
          interval * tick + interval / 2,
          [=](HeadlessDisplay& d) {
            if ((*check)(tick)) At(d, interval, check, tick + 1, where);
          },
          where);
    }
  };
  Schedule::At(display, interval, std::make_shared<std::function<bool(int)>>(std::move(check)), 1,
               where);
}

}  // namespace harbor::testing
