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

using Listen = ConnectionWait::Listen;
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

TEST_F(ConnectionWaitTest, EndsWithTheServersTrafficASignalOrTheDeadline) {
  ConnectionWait wait(Connection());
  const auto soon = [] { return Clock::now() + std::chrono::milliseconds(20); };
  EXPECT_EQ(wait.Wait(soon(), Listen::ConnectionAndSignals), Outcome::Deadline);
  EXPECT_EQ(wait.Wait(Clock::now(), Listen::ConnectionAndSignals), Outcome::Deadline);

  ServerSends();
  EXPECT_EQ(wait.Wait(std::nullopt, Listen::ConnectionAndSignals), Outcome::Readable);
  EXPECT_EQ(wait.Wait(std::nullopt, Listen::ConnectionOnly), Outcome::Readable);
  const TimePoint deadline = soon();
  EXPECT_EQ(wait.Wait(deadline, Listen::SignalsOnly), Outcome::Deadline)
      << "a sleep through the traffic woke for it";
  EXPECT_GE(Clock::now(), deadline);

  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    std::raise(signal);
    // A wait on the connection alone leaves the signal for the next.
    EXPECT_EQ(wait.Wait(soon(), Listen::ConnectionOnly), Outcome::Readable);
    EXPECT_EQ(wait.Wait(std::nullopt, Listen::ConnectionAndSignals), Outcome::Signal);
    std::raise(signal);
    EXPECT_EQ(wait.Wait(soon(), Listen::SignalsOnly), Outcome::Signal);
    EXPECT_EQ(wait.Wait(soon(), Listen::SignalsOnly), Outcome::Deadline) << "taken once";
  }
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
