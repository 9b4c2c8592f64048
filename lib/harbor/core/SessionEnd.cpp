#include "harbor/core/SessionEnd.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>

namespace harbor {

namespace {

// The session's signals that this thread holds back.
sigset_t HeldSessionSignals() {
  sigset_t mask;
  sigset_t held;
  sigemptyset(&held);
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  for (const int signal : kSessionSignals)
    if (sigismember(&mask, signal) == 1) sigaddset(&held, signal);
  return held;
}

// A descriptor of our own for the held signals: it shows them pending
// without taking them, so that whoever holds them back still finds them.
class HeldSignals {
 public:
  HeldSignals() {
    const sigset_t held = HeldSessionSignals();
    if (!sigisemptyset(&held)) descriptor_ = signalfd(-1, &held, SFD_NONBLOCK | SFD_CLOEXEC);
    failed_ = !sigisemptyset(&held) && descriptor_ < 0;
  }
  ~HeldSignals() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

  int Descriptor() const { return descriptor_; }
  bool Failed() const { return failed_; }

 private:
  int descriptor_ = -1;
  bool failed_ = false;
};

}  // namespace

bool WaitUntilReadable(int fd) {
  const HeldSignals signals;
  if (signals.Failed()) return false;
  pollfd watched[] = {{fd, POLLIN, 0}, {signals.Descriptor(), POLLIN, 0}};
  const nfds_t count = signals.Descriptor() >= 0 ? 2 : 1;
  for (;;) {
    if (poll(watched, count, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 2 && watched[1].revents) throw SessionEnding();
    if (watched[0].revents) return true;
  }
}

}  // namespace harbor
