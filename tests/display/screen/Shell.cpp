#include "display/screen/Shell.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace harbor::testing {

// A tool the desktop does not answer (a screenshot of a compositor that
// draws no frame) fails the test, rather than holding it until ctest's
// own time is up.
std::string OutputOf(const std::string& command) {
  const std::string bounded = "timeout -k 5 30 /bin/sh -c " + Quoted(command);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(bounded.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string output;
  std::array<char, 4096> buffer;
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get()))
    output.append(buffer.data(), n);
  if (pclose(pipe.release()) != 0) throw std::runtime_error(command + " failed:\n" + output);
  return output;
}

std::string Shell(const std::string& command) { return OutputOf(command + " 2>&1"); }

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace harbor::testing
