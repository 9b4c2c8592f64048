#pragma once

#include <signal.h>

#include <chrono>

namespace harbor {

// The signals that end a desktop session (SIGINT, SIGTERM and SIGHUP),
// taken as a readable descriptor instead of a handler, so that the wait for
// the next event sees them with the display's own traffic and nothing runs
// in a signal handler. A signal that whoever started the program ignores
// (nohup) is left alone. While one exists the signals are blocked; they are
// let through again, as they were, when it goes.
class SessionSignals {
 public:
  SessionSignals();
  ~SessionSignals();
  SessionSignals(const SessionSignals&) = delete;
  SessionSignals& operator=(const SessionSignals&) = delete;

  // For poll: readable when a signal has come.
  int Descriptor() const { return descriptor_; }
  // Whether a signal has come since the last look; takes it.
  bool Take();
  // Sleeps until a signal comes or the time is up, and nothing else: the
  // cheapest sleep there is. Whether a signal came; takes it.
  bool SleepFor(std::chrono::nanoseconds time);

 private:
  sigset_t watched_{};
  sigset_t previous_mask_{};
  int descriptor_ = -1;
};

}  // namespace harbor
