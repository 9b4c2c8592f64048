#pragma once

#include <signal.h>

#include <array>
#include <exception>

namespace harbor {

// The signals that end a desktop session: the terminal's interrupt, the
// system's request to terminate, and the terminal or session going away.
inline constexpr std::array<int, 3> kSessionSignals{SIGINT, SIGTERM, SIGHUP};

// What ends a wait that the session's end cut short. It is no failure, and
// no one shows it: the loop whose handler it cuts short ends, as it does
// for the signal itself.
class SessionEnding final : public std::exception {
 public:
  const char* what() const noexcept override { return "the session is ending"; }
};

// Waits, for as long as it takes, until fd has something to read or its
// writer has gone. A program that holds the session's signals back, to take
// them in its own time (a display does, to end its loop there), still ends
// at once: one of them arriving ends the wait with SessionEnding and stays
// pending for whoever holds it back. Where they are not held back, they do
// what they always do, which is to end the process. False when the system
// cannot wait (out of descriptors or memory).
bool WaitUntilReadable(int fd);

}  // namespace harbor
