#include "harbor/app/MessageLoop.h"

#include <algorithm>

#include "harbor/app/Timer.h"
#include "harbor/core/SessionEnd.h"

namespace harbor {

void MessageLoop::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const SessionEnding&) {
    // A handler's wait cut short by a session signal: the loop ends as it
    // would for the signal, which the display takes as it closes.
    session_ = SessionState::Ended;
  } catch (const std::exception& e) {
    if (reporter_) reporter_(e);
  }
}

void MessageLoop::AddWindow(WindowHandle window, WindowTarget& target) {
  windows_[window] = &target;
}

void MessageLoop::RemoveWindow(WindowHandle window) {
  windows_.erase(window);
  PopModal(window);
}

void MessageLoop::PushModal(WindowHandle window) { modal_.push_back(window); }

void MessageLoop::PopModal(WindowHandle window) {
  std::erase(modal_, window);
}

bool MessageLoop::TakesInput(WindowHandle window) const {
  return modal_.empty() || modal_.back() == window;
}

void MessageLoop::StartTimer(TTimer& timer, Milliseconds interval) {
  StopTimer(timer);
  timers_.push_back({&timer, interval, display_.Now() + interval});
}

void MessageLoop::StopTimer(TTimer& timer) {
  std::erase_if(timers_, [&](const ScheduledTimer& t) { return t.Timer == &timer; });
}

namespace {

// How long an event may wait behind a timer without a user noticing: about
// a tenth of a second is the longest an answer to a click or a key still
// feels immediate.
constexpr Milliseconds kUnnoticedDelay{100};

}  // namespace

// While a timer ticks at least that often, the display may leave what its
// server sends for the next tick to read, instead of waking for it.
WaitFor MessageLoop::NextWait() const {
  const auto fastest = std::min_element(
      timers_.begin(), timers_.end(),
      [](const auto& a, const auto& b) { return a.Interval < b.Interval; });
  return {NextDue(), fastest != timers_.end() && fastest->Interval <= kUnnoticedDelay};
}

std::optional<TimePoint> MessageLoop::NextDue() const {
  if (timers_.empty()) return std::nullopt;
  return std::min_element(timers_.begin(), timers_.end(),
                          [](const auto& a, const auto& b) { return a.Due < b.Due; })
      ->Due;
}

void MessageLoop::RunUntil(const std::function<bool()>& done) {
  while (!done() && session_ == SessionState::Running) {
    PaintWindows();
    if (auto event = display_.WaitEvent(NextWait())) Dispatch(*event);
    if (done() || session_ != SessionState::Running) break;
    FireDueTimers();
  }
}

void MessageLoop::Dispatch(const DisplayEvent& event) {
  if (event.Kind == EventKind::Quit) {
    session_ = SessionState::Ended;
    return;
  }
  if (event.Kind == EventKind::DisplayLost) {
    session_ = SessionState::DisplayLost;
    return;
  }
  const auto found = windows_.find(event.Window);
  if (found != windows_.end()) found->second->HandleEvent(event);
}

// Each due timer fires once per pass, however late it is: its next due time
// stays on its own grid of periods, skipping the periods already past, so a
// late tick is delivered once and the rate does not drift with handler time.
// A fired timer is next due after now, and one a handler starts counts from
// now on, so the pass ends. The timers are looked up again after each
// handler, which may have started or stopped any of them.
void MessageLoop::FireDueTimers() {
  const TimePoint now = display_.Now();
  for (;;) {
    auto due = std::find_if(timers_.begin(), timers_.end(),
                            [&](const ScheduledTimer& t) { return t.Due <= now; });
    if (due == timers_.end()) return;
    const auto periods_late = (now - due->Due) / due->Interval;
    due->Due += due->Interval * (periods_late + 1);
    TTimer* timer = due->Timer;
    Guarded([timer] { timer->Tick(); });
  }
}

// Paint requests come last, as on any desktop: everything a handler marked
// is painted together once it has returned, so nothing shows half-moved.
void MessageLoop::PaintWindows() {
  std::vector<WindowTarget*> targets;
  for (const auto& [handle, target] : windows_) targets.push_back(target);
  for (WindowTarget* target : targets) target->PaintPending();
}

}  // namespace harbor
