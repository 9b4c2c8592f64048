#pragma once

#include <string>

namespace harbor::testing {

// The command's standard output and error, run by /bin/sh; throws
// std::runtime_error when it fails or has not ended within 30 s.
std::string Shell(const std::string& command);
// Its standard output alone, as bytes.
std::string OutputOf(const std::string& command);
// The text as one word of a shell command.
std::string Quoted(const std::string& text);

}  // namespace harbor::testing
