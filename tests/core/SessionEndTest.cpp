// The wait that the session's end cuts short, on a pipe of the test's own
// with the session's signals held back as a display holds them.

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

#include "harbor/core/SessionEnd.h"
#include "support/HeldSignals.h"

namespace harbor::testing {
namespace {

class SessionEndTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
  void TearDown() override {
    for (int& end : ends_)
      if (end >= 0) ::close(end);
  }

  int ReadEnd() const { return ends_[0]; }
  void Write() { ASSERT_EQ(::write(ends_[1], "x", 1), 1); }
  void CloseWriter() {
    ::close(ends_[1]);
    ends_[1] = -1;
  }

  HeldSignals held_{SIGINT, SIGTERM, SIGHUP};

 private:
  int ends_[2] = {-1, -1};
};

TEST_F(SessionEndTest, EndsOnceThereIsSomethingToReadOrTheWriterIsGone) {
  Write();
  EXPECT_TRUE(WaitUntilReadable(ReadEnd()));
  char byte;
  ASSERT_EQ(::read(ReadEnd(), &byte, 1), 1);
  CloseWriter();
  EXPECT_TRUE(WaitUntilReadable(ReadEnd()));
}

// The signal is left for whoever holds it back, which ends its loop on it.
TEST_F(SessionEndTest, AHeldBackSessionSignalEndsTheWaitAndStaysPending) {
  for (const int signal : kSessionSignals) {
    SCOPED_TRACE(strsignal(signal));
    std::raise(signal);
    EXPECT_THROW(WaitUntilReadable(ReadEnd()), SessionEnding);
    EXPECT_TRUE(HeldSignals::Pending(signal));
    const timespec now{};
    sigset_t taken;
    sigemptyset(&taken);
    sigaddset(&taken, signal);
    sigtimedwait(&taken, nullptr, &now);
  }
}

// The signal comes while the wait sleeps. Should the wait miss it, the
// writer's byte after a few seconds ends it, and the case fails.
TEST_F(SessionEndTest, ASignalComingDuringTheWaitEndsIt) {
  std::promise<void> ended;
  std::thread signaller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ::kill(::getpid(), SIGTERM);
  });
  std::thread bound([this, waited = ended.get_future()] {
    if (waited.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) Write();
  });
  EXPECT_THROW(WaitUntilReadable(ReadEnd()), SessionEnding);
  ended.set_value();
  signaller.join();
  bound.join();
}

}  // namespace
}  // namespace harbor::testing
