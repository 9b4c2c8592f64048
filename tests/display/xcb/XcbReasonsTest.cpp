// Why a connection to an X server failed or went, as the one line says it,
// and the catch of what libxcb writes to stderr itself.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>

#include "harbor/display/xcb/StderrCatch.h"
#include "harbor/display/xcb/XcbReasons.h"

namespace harbor {
namespace {

// ConnectFailure settles the reason by xcb_error first. Only for XCB_CONN_ERROR does it weigh the
// rest, and there the server's own words win over errno: EAGAIN with "No protocol specified" gives
// that text without its newline. With no such words, ECONNREFUSED is spelled out, while 0 and
// EAGAIN say nothing useful and become "did not answer".
TEST(XcbReasons, EachFailureToConnectSaysWhy) {
  struct Case {
    int xcb_error;
    int error_number;
    const char* display;
    const char* server_said;
    const char* reason;
  };
  const Case cases[] = {
      {XCB_CONN_ERROR, ECONNREFUSED, ":3", "", "cannot connect to :3: Connection refused"},
      {XCB_CONN_ERROR, EAGAIN, ":3", "No protocol specified\n",
       "cannot connect to :3: No protocol specified"},
      {XCB_CONN_ERROR, 0, ":3", "", "cannot connect to :3: the X server did not answer"},
      {XCB_CONN_ERROR, EAGAIN, ":3", "", "cannot connect to :3: the X server did not answer"},
      {XCB_CONN_ERROR, 0, "unix:3", "", "cannot connect to unix:3: the X server did not answer"},
      // The resolver's reason, whatever it left in errno (mDNS leaves EINVAL).
      {XCB_CONN_ERROR, EINVAL, "host.invalid:0", "",
       "cannot connect to host.invalid:0: host.invalid: Name or service not known"},
      {XCB_CONN_CLOSED_PARSE_ERR, 0, "sea", "",
       "cannot connect to sea: that is not a display name, which has the form "
       "[host]:number[.screen]"},
      {XCB_CONN_CLOSED_INVALID_SCREEN, 0, ":3.2", "", "cannot connect to :3.2: the X server has no screen 2"},
      {XCB_CONN_CLOSED_MEM_INSUFFICIENT, 0, ":3", "", "cannot connect to :3: out of memory"},
      {XCB_CONN_CLOSED_EXT_NOTSUPPORTED, 0, ":3", "",
       "cannot connect to :3: the X server lacks an extension that is needed"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConnectFailure(c.xcb_error, c.error_number, c.display, c.server_said), c.reason);
}

TEST(XcbReasons, ALostConnectionSaysWhy) {
  EXPECT_EQ(LossReason(XCB_CONN_ERROR), "the X server closed the connection");
  EXPECT_EQ(LossReason(XCB_CONN_CLOSED_REQ_LEN_EXCEED),
            "a request was longer than the X server takes");
  // 42 is no code that libxcb defines, so the number itself is shown instead of a reason.
  EXPECT_EQ(LossReason(42), "xcb error 42");
}

TEST(StderrCatch, KeepsWhatIsWrittenAndPutsStderrBack) {
  ::testing::internal::CaptureStderr();
  {
    // The catch nests inside gtest's own capture, so the inner scope must end before anything is
    // written that the outer capture should see.
    StderrCatch caught;
    // Writing to the descriptor bypasses stdio, so a catch that only swapped the stderr stream
    // would miss it.
    ASSERT_EQ(::write(STDERR_FILENO, "refused\n", 8), 8);
    EXPECT_EQ(caught.Take(), "refused\n");
    EXPECT_EQ(caught.Take(), "") << "taken once";
  }
  std::fputs("after\n", stderr);
  std::fflush(stderr);
  // Finding "after" alone proves two things: the descriptor was put back, and "refused" did not
  // leak through.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
}

}  // namespace
}  // namespace harbor
