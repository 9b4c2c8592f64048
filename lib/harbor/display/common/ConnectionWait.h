#pragma once

#include <optional>
#include <utility>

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

  enum class Outcome {
    Readable,
    Signal,  // taken: the session ends
    Deadline,
  };
  // Whether a window waits to come onto the screen: its first picture must
  // not wait for a timer's tick.
  enum class Coming { No, AWindow };

  // Sleeps until the server sends something, a signal comes or the loop's
  // deadline passes. Where the loop allows it and no window is coming, the
  // server is not listened to: the cheapest sleep there is, whose traffic
  // is read at the deadline (TakeUnread).
  Outcome Wait(const WaitFor& wait, Coming coming);
  // Sleeps until the server sends something or give_up passes; a signal
  // waits for the loop's next wait.
  Outcome WaitForServer(TimePoint give_up);

  // Whether the server may have sent what a sleep through its traffic did
  // not read: the display reads it, without waiting, before it sleeps
  // again. Taking it forgets it.
  bool TakeUnread() { return std::exchange(unread_, false); }
  // The connection was read meanwhile: a present reads in passing.
  void ReadInPassing() { unread_ = false; }

 private:
  enum class Listen { ServerAndSignals, SignalsOnly, ServerOnly };
  Outcome Sleep(std::optional<TimePoint> deadline, Listen listen);

  int connection_;
  SessionSignals signals_;
  bool unread_ = false;
};

}  // namespace harbor
