#include "harbor/display/common/ConnectionWait.h"

#include <poll.h>

#include <algorithm>
#include <climits>

namespace harbor {

int TimeoutFor(std::optional<TimePoint> deadline, TimePoint now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  const auto left = std::chrono::ceil<Milliseconds>(*deadline - now).count();
  return int(std::min<decltype(left)>(left, INT_MAX));
}

ConnectionWait::Outcome ConnectionWait::Wait(std::optional<TimePoint> deadline, Listen listen) {
  const TimePoint now = std::chrono::steady_clock::now();
  if (listen == Listen::SignalsOnly && deadline) {
    if (*deadline <= now) return Outcome::Deadline;
    return signals_.SleepFor(*deadline - now) ? Outcome::Signal : Outcome::Deadline;
  }
  pollfd watched[] = {{connection_, POLLIN, 0}, {signals_.Descriptor(), POLLIN, 0}};
  const bool connection = listen != Listen::SignalsOnly;
  const bool signals = listen != Listen::ConnectionOnly;
  pollfd* first = connection ? &watched[0] : &watched[1];
  const nfds_t count = connection && signals ? 2 : 1;
  if (poll(first, count, TimeoutFor(deadline, now)) <= 0) return Outcome::Deadline;
  if (signals && watched[1].revents && signals_.Take()) return Outcome::Signal;
  return connection && watched[0].revents ? Outcome::Readable : Outcome::Deadline;
}

}  // namespace harbor
