/*
 * Turns each wait into a single poll or sigtimedwait. The public waits choose what to listen to;
 * Sleep reads the clock once and names the first cause it finds. Nothing here reads from the
 * connection, so its data stays for the caller.
 */
#include "harbor/display/common/ConnectionWait.h"

#include <poll.h>

#include <algorithm>
#include <climits>

namespace harbor {

// With 1.2 ms left this gives 2; more than INT_MAX milliseconds is cut to INT_MAX.
int TimeoutFor(std::optional<TimePoint> deadline, TimePoint now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  const auto left = std::chrono::ceil<Milliseconds>(*deadline - now).count();
  return int(std::min<decltype(left)>(left, INT_MAX));
}

ConnectionWait::Outcome ConnectionWait::Wait(const WaitFor& wait, Coming coming) {
  const bool through = wait.SleepThroughTraffic && wait.Deadline && coming == Coming::No;
  if (!through) return Sleep(wait.Deadline, Listen::ServerAndSignals);
  const Outcome outcome = Sleep(wait.Deadline, Listen::SignalsOnly);
  return outcome == Outcome::Deadline ? Outcome::SleptThrough : outcome;
}

ConnectionWait::Outcome ConnectionWait::WaitForServer(TimePoint give_up) {
  return Sleep(give_up, Listen::ServerOnly);
}

ConnectionWait::Outcome ConnectionWait::Sleep(std::optional<TimePoint> deadline, Listen listen) {
  const TimePoint now = std::chrono::steady_clock::now();
  if (listen == Listen::SignalsOnly) {
    // Wait chooses SignalsOnly only when a deadline is set, so it can be dereferenced.
    if (*deadline <= now) return Outcome::Deadline;
    return signals_.SleepFor(*deadline - now) ? Outcome::Signal : Outcome::Deadline;
  }
  pollfd watched[] = {{connection_, POLLIN, 0}, {signals_.Descriptor(), POLLIN, 0}};
  const nfds_t count = listen == Listen::ServerAndSignals ? 2 : 1;
  if (poll(watched, count, TimeoutFor(deadline, now)) <= 0) return Outcome::Deadline;
  // A signal wins over readable data.
  if (count == 2 && watched[1].revents && signals_.Take()) return Outcome::Signal;
  return watched[0].revents ? Outcome::Readable : Outcome::Deadline;
}

}  // namespace harbor
