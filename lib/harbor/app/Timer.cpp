/*
 * The setters pass through Reschedule, which puts the timer into the loop's schedule or takes it
 * out.
 */
#include "harbor/app/Timer.h"

#include "harbor/app/MessageLoop.h"

namespace harbor {

TTimer::TTimer(MessageLoop& loop) : loop_(loop) {}

// The loop keeps a plain pointer to the timer, so it must drop it here.
TTimer::~TTimer() { loop_.StopTimer(*this); }

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Reschedule();
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Reschedule();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  on_timer_ = std::move(handler);
  // Unlike the other setters, this restarts the count on every call.
  Reschedule();
}

void TTimer::Reschedule() {
  if (Counting())
    loop_.StartTimer(*this, Milliseconds(interval_));
  else
    loop_.StopTimer(*this);
}

void TTimer::Tick() {
  // The handler may release the timer's owner: call a copy.
  TNotifyEvent handler = on_timer_;
  if (handler) handler(*this);
}

}  // namespace harbor
