#pragma once

#include <optional>

#include "harbor/display/Display.h"
#include "harbor/display/common/SessionSignals.h"

namespace harbor {

// Whole milliseconds to wait for a deadline, as poll takes them: rounded up,
// so that a wait never ends just before the deadline and has to be repeated
// at once; -1 waits for ever, 0 not at all.
int TimeoutFor(std::optional<TimePoint> deadline, TimePoint now);

// A real display's sleep: until its connection to the server has something
// to read, one of the signals that end a session comes, or the loop's
// deadline passes, whichever is first.
class ConnectionWait {
 public:
  explicit ConnectionWait(int connection) : connection_(connection) {}

  enum class Listen {
    ConnectionAndSignals,
    // The connection is not listened to: the cheapest sleep there is, for a
    // wait whose traffic may be read at the deadline.
    SignalsOnly,
    // Signals are left for a later wait to take.
    ConnectionOnly,
  };
  enum class Outcome {
    Readable,
    Signal,  // taken: the session ends
    Deadline,
  };
  Outcome Wait(std::optional<TimePoint> deadline, Listen listen);

 private:
  int connection_;
  SessionSignals signals_;
};

}  // namespace harbor
