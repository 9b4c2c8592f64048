#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace harbor::testing {

// Sets or clears an environment variable for the test, as it was afterwards.
class EnvironmentSet {
 public:
  EnvironmentSet(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~EnvironmentSet() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvironmentSet(const EnvironmentSet&) = delete;
  EnvironmentSet& operator=(const EnvironmentSet&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace harbor::testing
