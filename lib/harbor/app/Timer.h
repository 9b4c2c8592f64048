#pragma once

#include "harbor/display/Display.h"
#include "harbor/app/Component.h"

namespace harbor {

class MessageLoop;

// A periodic timer delivered by the thread's message loop. It counts only
// while it is enabled, has a non-zero interval and a handler; it starts
// counting the moment all three hold.
class TTimer : public TComponent {
 public:
  explicit TTimer(MessageLoop& loop);
  ~TTimer() override;
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned milliseconds);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  void SetOnTimer(TNotifyEvent handler);

  // Called by the loop when the timer is due.
  void Tick();

 private:
  bool Counting() const { return enabled_ && interval_ != 0 && on_timer_ != nullptr; }
  // Restarts the count from now when the timer counts, stops it otherwise.
  void Reschedule();

  MessageLoop& loop_;
  unsigned interval_ = 1000;
  bool enabled_ = true;
  TNotifyEvent on_timer_;
};

}  // namespace harbor
