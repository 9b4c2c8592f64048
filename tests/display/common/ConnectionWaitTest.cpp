// A real display's sleep, on a pipe standing in for the server's
// connection: what ends it, and what a sleep through the server's traffic
// leaves alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <csignal>

#include "harbor/display/common/ConnectionWait.h"

namespace harbor {
namespace {

using Coming = ConnectionWait::Coming;
using Outcome = ConnectionWait::Outcome;
using Clock = std::chrono::steady_clock;

class ConnectionWaitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends_), 0); }
  void TearDown() override {
    close(ends_[0]);
    close(ends_[1]);
  }
  void ServerSends() { ASSERT_EQ(write(ends_[1], "x", 1), 1); }
  int Connection() const { return ends_[0]; }

 private:
  int ends_[2] = {-1, -1};
};

TimePoint Soon() { return Clock::now() + std::chrono::milliseconds(20); }

TEST_F(ConnectionWaitTest, EndsWithTheServersTrafficASignalOrTheDeadline) {
  ConnectionWait wait(Connection());
  EXPECT_EQ(wait.Wait({Soon()}, Coming::No), Outcome::Deadline);
  EXPECT_EQ(wait.Wait({Clock::now()}, Coming::No), Outcome::Deadline);
  EXPECT_EQ(wait.WaitForServer(Soon()), Outcome::Deadline);

  ServerSends();
  EXPECT_EQ(wait.Wait({}, Coming::No), Outcome::Readable);
  EXPECT_EQ(wait.WaitForServer(Soon()), Outcome::Readable);

  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    std::raise(signal);
    // A wait for the server alone leaves the signal for the loop's next.
    EXPECT_EQ(wait.WaitForServer(Soon()), Outcome::Readable);
    EXPECT_EQ(wait.Wait({}, Coming::No), Outcome::Signal);
    std::raise(signal);
    EXPECT_EQ(wait.Wait({Soon(), true}, Coming::No), Outcome::Signal);
    EXPECT_EQ(wait.Wait({Soon(), true}, Coming::No), Outcome::SleptThrough) << "taken once";
  }
}

// Traffic is slept through only where the loop allows it, it has a
// deadline to wake at, and no window is waiting for its first picture; the
// sleep then says so, for the display to read what came.
TEST_F(ConnectionWaitTest, SleepsThroughTheServersTrafficOnlyWhereTheLoopAllows) {
  ConnectionWait wait(Connection());
  ServerSends();
  const TimePoint deadline = Soon();
  EXPECT_EQ(wait.Wait({deadline, true}, Coming::No), Outcome::SleptThrough)
      << "a sleep through the traffic woke for it";
  EXPECT_GE(Clock::now(), deadline);

  EXPECT_EQ(wait.Wait({Soon(), true}, Coming::AWindow), Outcome::Readable);
  EXPECT_EQ(wait.Wait({std::nullopt, true}, Coming::No), Outcome::Readable);
  EXPECT_EQ(wait.Wait({Soon(), false}, Coming::No), Outcome::Readable);
}

TEST(TimeoutFor, RoundsUpToWholeMilliseconds) {
  const TimePoint now{std::chrono::hours(1)};
  EXPECT_EQ(TimeoutFor(std::nullopt, now), -1);
  EXPECT_EQ(TimeoutFor(now - std::chrono::seconds(1), now), 0);
  EXPECT_EQ(TimeoutFor(now, now), 0);
  EXPECT_EQ(TimeoutFor(now + std::chrono::microseconds(1), now), 1);
  EXPECT_EQ(TimeoutFor(now + std::chrono::microseconds(1500), now), 2);
  EXPECT_EQ(TimeoutFor(now + std::chrono::hours(24 * 365 * 100), now), INT_MAX);
}

}  // namespace
}  // namespace harbor
