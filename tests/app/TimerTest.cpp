/*
 * Checks when a form's timer ticks, using the simulated clock, so the times can be compared
 * exactly. The form records the time of a tick in TickTimes, which the tests hold against an
 * expected schedule. A test may set OnTick to act inside the handler or queue steps on the
 * display, and then calls RunFor, which sets the end and runs the application.
 */
#include <gtest/gtest.h>

#include "support/TestForm.h"

namespace harbor::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTimerForm = R"(Form1: TTestForm
  Width = 200
  Height = 100
  Timer1: TTimer
    Interval = 50
    OnTimer = Tick
)";

// Lists the expected times: Every(50, 2, 50) gives 50 and 100 ms.
std::vector<Milliseconds> Every(int step, int count, int from) {
  std::vector<Milliseconds> times;
  for (int i = 0; i < count; ++i) times.push_back(Milliseconds(from + i * step));
  return times;
}

// The display has to be built before the application and the application before the form, which
// the order of the members ensures.
struct TimerRun {
  HeadlessDisplay display{ForTest()};
  TApplication application{display, "/bin/test"};
  TTestForm& form;

  explicit TimerRun(const char* description = kTimerForm)
      : form(application.CreateForm<TTestForm>(description)) {}
  // A tick due exactly at the end still counts: 1000 ms at an interval of 50 gives 20 ticks.
  int RunFor(Milliseconds time) {
    display.EndAt(time);
    return application.Run();
  }
};

TEST(Timer, TicksOnItsOwnScheduleFromTheMomentItHasAHandler) {
  TimerRun run;
  EXPECT_EQ(run.RunFor(1000ms), 0);
  EXPECT_EQ(run.form.TickTimes, Every(50, 20, 50));
}

TEST(Timer, ALateTickComesOnceAndTheScheduleKeepsItsPhase) {
  TimerRun run;
  run.form.OnTick = [&] {
    // Spend moves the clock on while the handler is still running, as slow work would.
    if (run.form.TickTimes.size() == 3) run.display.Spend(180ms);
  };
  run.RunFor(500ms);
  // The handler at 150 ms ran until 330 ms: the ticks due at 200, 250 and
  // 300 come as one, at once; then the grid of 50 ms goes on.
  const std::vector<Milliseconds> expected = {50ms, 100ms, 150ms, 330ms, 350ms, 400ms, 450ms,
                                              500ms};
  EXPECT_EQ(run.form.TickTimes, expected);
}

TEST(Timer, CountsOnlyWhileEnabledWithAnIntervalAndAHandler) {
  struct Case {
    const char* name;
    const char* settings;
    std::size_t ticks;
  };
  const Case cases[] = {
      {"all three", "    Interval = 100\n    OnTimer = Tick\n", 5},
      {"no interval", "    Interval = 0\n    OnTimer = Tick\n", 0},
      {"disabled", "    Interval = 100\n    Enabled = false\n    OnTimer = Tick\n", 0},
      {"default interval", "    OnTimer = Tick\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string description =
        std::string("Form1: TTestForm\n  Timer1: TTimer\n") + c.settings;
    TimerRun run(description.c_str());
    // The end lies just short of a sixth tick at 600 ms, so an interval of 100 gives five.
    run.RunFor(599ms);
    EXPECT_EQ(run.form.TickTimes.size(), c.ticks);
  }
}

TEST(Timer, EnablingAnEnabledTimerChangesNothingButReenablingRestartsTheCount) {
  TimerRun run;
  // Had this restarted the count, the first tick would come at 80 ms instead of 50.
  run.display.At(30ms, [&](HeadlessDisplay&) { run.form.Timer1->SetEnabled(true); });
  // Switching off and on at 130 ms drops the tick due at 150 and counts afresh, giving 180 and
  // 230. The next, at 280, lies past the end.
  run.display.At(130ms, [&](HeadlessDisplay&) {
    run.form.Timer1->SetEnabled(false);
    run.form.Timer1->SetEnabled(true);
  });
  run.RunFor(260ms);
  const std::vector<Milliseconds> expected = {50ms, 100ms, 180ms, 230ms};
  EXPECT_EQ(run.form.TickTimes, expected);
}

TEST(Timer, ADisabledTimerStopsAtOnceEvenInsideItsOwnHandler) {
  TimerRun run;
  // The timer is switched off while its second tick is being handled, and a third must not follow.
  run.form.OnTick = [&] {
    if (run.form.TickTimes.size() == 2) run.form.Timer1->SetEnabled(false);
  };
  run.RunFor(1000ms);
  EXPECT_EQ(run.form.TickTimes, Every(50, 2, 50));
}

TEST(Timer, TicksGoOnBehindTheFailureBoxAndBoxesNest) {
  TimerRun run;
  int boxes_seen = 0;
  run.form.OnTick = [&] {
    // The first two ticks fail; the second fails while the first box is up.
    if (run.form.TickTimes.size() <= 2) throw Exception("tick " + std::to_string(run.form.TickTimes.size()));
    int open = 0;
    for (WindowHandle w : run.display.Windows())
      if (run.display.Window(w).Params.Owner != 0) ++open;
    boxes_seen = std::max(boxes_seen, open);
  };
  // The focused window is taken to be the box on top. One key here and one at 600 ms must clear
  // both boxes, while the ticks keep to their times throughout.
  run.display.At(400ms, [&](HeadlessDisplay& d) {
    const WindowHandle box = d.Focused();
    d.PressKey(box, Key::Enter);
  });
  run.display.At(600ms, [&](HeadlessDisplay& d) { d.PressKey(d.Focused(), Key::Escape); });
  run.RunFor(1000ms);
  EXPECT_EQ(run.form.TickTimes, Every(50, 20, 50));
  EXPECT_EQ(boxes_seen, 2);
  EXPECT_EQ(run.display.FindOwnedBy(run.form.Handle()), 0u);
}

// Behind a timer that ticks before a user could notice, what the display's
// server sends may wait for the next tick; behind a slower one, or none, an
// event is read as it comes.
TEST(Timer, OnlyAQuickTimerLetsTheDisplaySleepThroughItsTraffic) {
  struct Case {
    const char* settings;
    bool sleeps_through;
  };
  const Case cases[] = {
      {"    Interval = 50\n    OnTimer = Tick\n", true},
      {"    Interval = 100\n    OnTimer = Tick\n", true},
      {"    Interval = 300\n    OnTimer = Tick\n", false},
      {"    Interval = 50\n    Enabled = false\n    OnTimer = Tick\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    const std::string description =
        std::string("Form1: TTestForm\n  Timer1: TTimer\n") + c.settings;
    TimerRun run(description.c_str());
    // Stays empty if the step below did not run, and the assertion after the run then stops the
    // test before the value is read.
    std::optional<WaitFor> seen;
    // At 120 ms the timers of 50 and 100 have already ticked and are waiting again, while the one
    // of 300 is still in its first wait.
    run.display.At(120ms, [&](HeadlessDisplay& d) { seen = d.LastWait(); });
    run.RunFor(200ms);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->SleepThroughTraffic, c.sleeps_through);
  }
}

}  // namespace
}  // namespace harbor::testing
