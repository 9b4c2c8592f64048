#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "harbor/display/Display.h"

namespace harbor::testing {

// A program run alongside the test: its standard input a line at a time,
// its standard output read a line at a time, every wait for it bounded.
// Standard error goes where the test's goes.
//
// The display under test blocks the session's signals, which a child would
// inherit: the child starts with none blocked and with their usual effect.
class ChildProcess {
 public:
  // Throws std::runtime_error when it cannot be started.
  explicit ChildProcess(const std::vector<std::string>& command);
  // Closes its standard input and waits for it to end, killing it after a
  // while.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void WriteLine(const std::string& line);
  // The next line it writes, without its end; throws std::runtime_error
  // when it ends first or writes none within the time.
  std::string ReadLine(Milliseconds within);
  // Closes its standard input and waits for it to end; throws
  // std::runtime_error, killing it, when it has not ended within the time,
  // and when it ends with a status other than 0.
  void Finish(Milliseconds within);

 private:
  int Wait(Milliseconds within);

  std::string name_;
  pid_t pid_ = -1;
  int input_ = -1;   // a socket, so that writing to a child that ended raises no SIGPIPE
  int output_ = -1;
  std::string read_;  // read, and not yet a whole line
};

}  // namespace harbor::testing
