#pragma once

#include <string>

namespace harbor {

// What is written to standard error while one exists, kept from the user's
// terminal and handed over (Take). libxcb writes an X server's reason for
// turning a connection away there itself, half a line that would stand
// beside our own; caught, it becomes our line's reason. A process without a
// standard error, or without descriptors to spare, is left as it is.
class StderrCatch {
 public:
  StderrCatch();
  ~StderrCatch();
  StderrCatch(const StderrCatch&) = delete;
  StderrCatch& operator=(const StderrCatch&) = delete;

  // Puts standard error back, and returns what was written meanwhile (as
  // much as a pipe holds).
  std::string Take();

 private:
  int saved_ = -1;
  int caught_ = -1;
};

}  // namespace harbor
