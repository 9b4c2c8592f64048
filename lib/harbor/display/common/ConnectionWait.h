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
//
// Sleeping through the server's traffic, the one saving of wake-ups the
// displays make, lives here. Behind a timer that ticks before a user could
// notice an event waiting, the loop allows the display to leave what its
// server sends unread until the deadline (WaitFor::SleepThroughTraffic):
// at a timer's pace that is mostly the server's answers on the last
// present (MIT-SHM's completion event, a buffer's release, a frame
// callback), which would otherwise wake the program once more a tick. Such
// a sleep ends SleptThrough, and the display then reads what came, without
// waiting, before it returns to the loop, whose timers present next: a
// present never reads or dispatches what the server sends, the wait alone
// does.
class ConnectionWait {
 public:
  explicit ConnectionWait(int connection) : connection_(connection) {}

  enum class Outcome {
    Readable,
    Signal,  // taken: the session ends
    Deadline,
    SleptThrough,  // the deadline, after a sleep through the server's traffic
  };
  // Whether a window waits to come onto the screen: its first picture must
  // not wait for a timer's tick.
  enum class Coming { No, AWindow };

  // Sleeps until the server sends something, a signal comes or the loop's
  // deadline passes. Where the loop allows it and no window is coming, the
  // server is not listened to: the cheapest sleep there is.
  Outcome Wait(const WaitFor& wait, Coming coming);
  // Sleeps until the server sends something or give_up passes; a signal
  // waits for the loop's next wait.
  Outcome WaitForServer(TimePoint give_up);

 private:
  enum class Listen { ServerAndSignals, SignalsOnly, ServerOnly };
  Outcome Sleep(std::optional<TimePoint> deadline, Listen listen);

  int connection_;
  SessionSignals signals_;
};

}  // namespace harbor
