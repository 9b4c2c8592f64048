#pragma once

#include <signal.h>

#include <initializer_list>

namespace harbor::testing {

// Signals held back for a test's scope, as a display holds the session's
// back to take them in its own time: one raised meanwhile stays pending.
// Whatever is still pending at the end is taken before the mask is put
// back, so that it cannot end the test program.
class HeldSignals {
 public:
  HeldSignals(std::initializer_list<int> signals) {
    sigemptyset(&held_);
    for (const int signal : signals) sigaddset(&held_, signal);
    pthread_sigmask(SIG_BLOCK, &held_, &previous_);
  }
  ~HeldSignals() {
    const timespec now{};
    while (sigtimedwait(&held_, nullptr, &now) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  static bool Pending(int signal) {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, signal) == 1;
  }

 private:
  sigset_t held_{};
  sigset_t previous_{};
};

}  // namespace harbor::testing
