#include <gtest/gtest.h>

#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "harbor/display/headless/HeadlessDisplay.h"

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

struct NotRun {
  std::string Message;
  unsigned Line;
};

// Waits as a message loop with nothing of its own to do would, until the
// display ends the run.
void RunToTheEnd(HeadlessDisplay& display) {
  for (int waits = 0; waits < 100; ++waits) {
    const std::optional<DisplayEvent> event = display.WaitEvent({});
    if (event && event->Kind == EventKind::Quit) return;
  }
  ADD_FAILURE() << "the run did not end";
}

// An action due after the run's end, or after a run a signal ended early,
// is reported as the display goes, with its time and the line that
// scheduled it; those that ran are not.
TEST(HeadlessDisplay, AnActionTheRunNeverReachedIsReportedWithItsTimeAndPlace) {
  struct Case {
    const char* name;
    Milliseconds end_at;
    bool quit_at_100;
    const char* message;
  };
  const Case cases[] = {
      {"past the end", 200ms, false, "the action due at 300 ms never ran: the run ended at 200 ms"},
      {"after a signal", 1000ms, true,
       "the action due at 300 ms never ran: the run ended at 100 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NotRun> reported;
    std::vector<Milliseconds> ran;
    unsigned late_line = 0;
    {
      HeadlessDisplay::Options options;
      options.ActionNotRun = [&](const std::string& message, std::source_location where) {
        reported.push_back({message, where.line()});
      };
      HeadlessDisplay display(options);
      display.At(100ms, [&](HeadlessDisplay& d) {
        ran.push_back(d.Elapsed());
        if (c.quit_at_100) d.Post(DisplayEvent{EventKind::Quit});
      });
      late_line = std::source_location::current().line() + 1;
      display.At(300ms, [&](HeadlessDisplay& d) { ran.push_back(d.Elapsed()); });
      display.EndAt(c.end_at);
      RunToTheEnd(display);
      EXPECT_TRUE(reported.empty()) << "reported before the display went";
    }
    EXPECT_EQ(ran, std::vector<Milliseconds>{100ms});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Message, c.message);
    EXPECT_EQ(reported[0].Line, late_line);
  }
}

TEST(HeadlessDisplay, WithNoOneToTellAnActionThatNeverRanEndsTheProgram) {
  EXPECT_DEATH(
      {
        HeadlessDisplay display;
        display.At(300ms, [](HeadlessDisplay&) {});
        display.EndAt(200ms);
        RunToTheEnd(display);
      },
      "HeadlessDisplayTest.cpp:[0-9]+: the action due at 300 ms never ran");
}

}  // namespace
}  // namespace harbor::testing
