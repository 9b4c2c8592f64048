#include "harbor/display/common/SessionSignals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "harbor/core/Exceptions.h"
#include "harbor/core/SessionEnd.h"

namespace harbor {

SessionSignals::SessionSignals() {
  sigemptyset(&watched_);
  for (const int signal : kSessionSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler != SIG_IGN) sigaddset(&watched_, signal);
  }
  sigprocmask(SIG_BLOCK, &watched_, &previous_mask_);
  descriptor_ = signalfd(-1, &watched_, SFD_NONBLOCK | SFD_CLOEXEC);
  if (descriptor_ < 0) {
    const int error = errno;
    sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
    throw Exception(std::string("cannot watch for signals: ") + std::strerror(error));
  }
}

// Signals that came after the last look end a session that is ending
// already; taken here, they do not kill the process as they come unblocked.
SessionSignals::~SessionSignals() {
  Take();
  close(descriptor_);
  sigprocmask(SIG_SETMASK, &previous_mask_, nullptr);
}

bool SessionSignals::Take() {
  signalfd_siginfo info;
  bool taken = false;
  while (read(descriptor_, &info, sizeof info) == ssize_t(sizeof info)) taken = true;
  return taken;
}

// The signals are blocked, so they wait for this to take them.
bool SessionSignals::SleepFor(std::chrono::nanoseconds time) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  const timespec timeout{time_t(seconds.count()), long((time - seconds).count())};
  return sigtimedwait(&watched_, nullptr, &timeout) > 0;
}

}  // namespace harbor
