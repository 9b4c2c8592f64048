#pragma once

#include <gtest/gtest.h>

#include <source_location>
#include <string>

#include "harbor/display/headless/HeadlessDisplay.h"

namespace harbor::testing {

// A test's headless display: an action it scheduled and never reached
// fails the test at the line that scheduled it, and the test goes on.
inline HeadlessDisplay::Options ForTest(HeadlessDisplay::Options options = {}) {
  options.ActionNotRun = [](const std::string& message, std::source_location scheduled_at) {
    ADD_FAILURE_AT(scheduled_at.file_name(), int(scheduled_at.line())) << message;
  };
  return options;
}

}  // namespace harbor::testing
