// Closing the display after SDL's wake-up of its wait has reached the server
// only once the window it was sent to had gone: SDL sends it on a second
// connection, whose error is read as that connection closes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/sdl/XTools.h"
#include "harbor/display/sdl/SdlDisplay.h"

namespace harbor::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Pushes an event while this thread waits in SDL, so that SDL wakes the wait
// through the window. Our connection holds the server meanwhile, so the
// server carries out the wake-up only after the window is destroyed. True
// when the push came while the wait was on, so that a wake-up was sent.
bool WakeUpHeldBack() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  Clock::time_point pushed;
  std::thread pusher([&pushed] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    pushed = Clock::now();
    SDL_PushEvent(&user);
  });
  const bool woken = SDL_WaitEventTimeout(&event, 400);
  const Clock::time_point returned = Clock::now();
  pusher.join();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return !woken && pushed < returned;
}

// Returns whether the situation came about; the process ends with whatever
// status Xlib's error handling leaves it when the display closes.
bool CloseAfterAStaleWakeUp() {
  const auto display = std::make_unique<SdlDisplay>("closing");
  WindowParams params;
  params.Caption = "stale wake-up";
  params.Outer = Bounds(10, 10, 120, 90);
  const WindowHandle window = display->CreateWindow(params);
  display->ShowWindow(window, ShowState::Normal);
  ServerGrab grab(window);
  const bool held = WakeUpHeldBack();
  display->DestroyWindow(window);
  return held;
}

TEST(Closing, AWakeUpThatFindsItsWindowGoneEndsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A loaded machine may push before the wait begins; then there is no
  // wake-up to hold back, and the case is tried again.
  EXPECT_EXIT(
      {
        for (int attempt = 0; attempt < 10; ++attempt) {
          if (CloseAfterAStaleWakeUp()) std::exit(0);
        }
        std::exit(2);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace harbor::testing
