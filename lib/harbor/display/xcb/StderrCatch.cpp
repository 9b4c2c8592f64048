#include "harbor/display/xcb/StderrCatch.h"

#include <fcntl.h>
#include <unistd.h>

namespace harbor {

// The pipe never blocks a writer: what does not fit is lost, as it would
// be to a terminal nobody reads.
StderrCatch::StderrCatch() {
  int ends[2];
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0) return;
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    close(saved_);
    saved_ = -1;
    return;
  }
  caught_ = ends[0];
  dup2(ends[1], STDERR_FILENO);
  close(ends[1]);
}

StderrCatch::~StderrCatch() { Take(); }

std::string StderrCatch::Take() {
  if (saved_ < 0) return {};
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  saved_ = -1;
  std::string text;
  char chunk[512];
  for (ssize_t got; (got = read(caught_, chunk, sizeof chunk)) > 0;) text.append(chunk, std::size_t(got));
  close(caught_);
  caught_ = -1;
  return text;
}

}  // namespace harbor
