#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "harbor/display/Display.h"

namespace harbor {

class TTimer;

// A window the loop delivers display events to and asks to repaint.
class WindowTarget {
 public:
  virtual void HandleEvent(const DisplayEvent& event) = 0;
  // Paints and presents what was marked since the last paint, if anything.
  virtual void PaintPending() = 0;

 protected:
  ~WindowTarget() = default;
};

// The thread's one message loop. It sleeps in the display until the next
// event or the next due timer, handles one thing at a time, and can be
// entered again from a handler (a message box's modal loop), sharing the
// timers, so ticks go on behind the box.
class MessageLoop {
 public:
  using ExceptionReporter = std::function<void(const std::exception&)>;

  explicit MessageLoop(Display& display) : display_(display) {}
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  Display& GetDisplay() { return display_; }

  // Every handler runs through Guarded: an exception that escapes it is
  // reported and the program carries on; SessionEnding ends the session.
  void SetExceptionReporter(ExceptionReporter reporter) { reporter_ = std::move(reporter); }
  void Guarded(const std::function<void()>& handler);

  void AddWindow(WindowHandle window, WindowTarget& target);
  void RemoveWindow(WindowHandle window);

  // While a modal window is up, only the topmost one takes input; the others
  // still repaint and their timers tick.
  void PushModal(WindowHandle window);
  void PopModal(WindowHandle window);
  bool TakesInput(WindowHandle window) const;
  WindowHandle TopModal() const { return modal_.empty() ? 0 : modal_.back(); }

  void StartTimer(TTimer& timer, Milliseconds interval);
  void StopTimer(TTimer& timer);

  // Runs until done() holds or the session ends.
  void RunUntil(const std::function<bool()>& done);

  enum class SessionState { Running, Ended, DisplayLost };
  SessionState Session() const { return session_; }

 private:
  struct ScheduledTimer {
    TTimer* Timer;
    Milliseconds Interval;
    TimePoint Due;
  };

  void Dispatch(const DisplayEvent& event);
  void FireDueTimers();
  void PaintWindows();
  std::optional<TimePoint> NextDue() const;
  WaitFor NextWait() const;

  Display& display_;
  ExceptionReporter reporter_;
  std::map<WindowHandle, WindowTarget*> windows_;
  std::vector<WindowHandle> modal_;
  std::vector<ScheduledTimer> timers_;
  SessionState session_ = SessionState::Running;
};

}  // namespace harbor
