// Opening the display: the pixels per inch it reports, and the one-line
// failure when there is no display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "display/screen/ScreenFixture.h"
#include "display/screen/XTools.h"
#include "harbor/core/Exceptions.h"
#include "harbor/display/screen/ScreenDisplay.h"
#include "support/EnvironmentSet.h"
#include "support/TempDir.h"

namespace harbor::testing {
namespace {

// The X resources as they were before the test, put back afterwards.
class ResourcesKept {
 public:
  // The process id in the name keeps test programs running at the same time from overwriting each
  // other's copy.
  ResourcesKept() : saved_(std::filesystem::temp_directory_path() /
                           ("xrdb-" + std::to_string(getpid()))) {
    Shell("xrdb -query > " + saved_.string());
  }
  ~ResourcesKept() {
    // An empty copy means there were no resources before the test, so they are removed again
    // instead of loaded.
    Shell(std::filesystem::file_size(saved_) ? "xrdb -nocpp -load " + saved_.string()
                                           : std::string("xrdb -remove"));
    std::filesystem::remove(saved_);
  }

 private:
  std::filesystem::path saved_;
};

TEST(PixelsPerInch, FollowXftDpiInTheXResources) {
  // Comes before ResourcesKept, so that outside the script the test ends without touching the
  // user's resources. Being set is enough; the value may be empty.
  ASSERT_NE(std::getenv("SEA_E2E_WM"), nullptr) << "run through tests/e2e/with-xvfb.sh";
  // Its destructor puts the resources back even when a case below fails or throws.
  ResourcesKept kept;
  struct Case {
    const char* resources;  // nothing: no resources at all
    int expected;
  };
  // 144.6 is rounded to the nearest, 145, where cutting it off would give 144. Without resources
  // the answer is 96.
  const Case cases[] = {{"Xft.dpi: 120", 120}, {"Xft.dpi: 144.6", 145}, {nullptr, 96}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources ? c.resources : "no resources");
    Shell(c.resources ? "echo '" + std::string(c.resources) + "' | xrdb -nocpp -load"
                    : std::string("xrdb -remove"));
    // The display is opened anew for each case, after the resources were changed, and closed at
    // the end of the statement.
    EXPECT_EQ(OpenDisplayUnderTest("seablit")->PixelsPerInch(), c.expected);
  }
}

// The compositor first, then the X server; where neither can be reached,
// one line says why for each.
TEST(NoDisplay, OpeningFailsWithOneLine) {
  ASSERT_FALSE(std::filesystem::exists("/tmp/.X11-unix/X9876"));
  const char* kNoServer = ":9876";
  const char* kNoCompositor = "wayland-harbor-none";
  struct Case {
    std::optional<std::string> wayland;
    std::optional<std::string> x11;
    std::string message;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt,
       "seablit: cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY is set"},
      {"", "", "seablit: cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY is set"},
      {std::nullopt, kNoServer,
       "seablit: cannot open a display: cannot connect to :9876: Connection refused"},
      {std::nullopt, "not-a-display",
       "seablit: cannot open a display: cannot connect to not-a-display: that is not a display "
       "name, which has the form [host]:number[.screen]"},
      {std::nullopt, "host.invalid:0",
       "seablit: cannot open a display: cannot connect to host.invalid:0: host.invalid: Name or "
       "service not known"},
      {kNoCompositor, std::nullopt,
       "seablit: cannot open a display: cannot connect to wayland-harbor-none: No such file or "
       "directory"},
      {kNoCompositor, kNoServer,
       "seablit: cannot open a display: cannot connect to wayland-harbor-none: No such file or "
       "directory; cannot connect to :9876: Connection refused"},
  };
  // A session's runtime folder, with no compositor in it.
  const TempDir runtime_folder;
  EnvironmentSet runtime("XDG_RUNTIME_DIR", runtime_folder.Path().string());
  for (const Case& c : cases) {
    SCOPED_TRACE("WAYLAND_DISPLAY=" + c.wayland.value_or("(unset)") +
                 " DISPLAY=" + c.x11.value_or("(unset)"));
    EnvironmentSet wayland("WAYLAND_DISPLAY", c.wayland);
    EnvironmentSet display("DISPLAY", c.x11);
    try {
      OpenScreenDisplay("seablit");
      ADD_FAILURE() << "a display was opened";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

// A screen the X server does not have.
TEST(NoDisplay, AScreenTheXServerHasNot) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_NE(display, nullptr) << "run through tests/e2e/with-xvfb.sh";
  const std::string screen = std::string(display).substr(0, std::string(display).find('.')) + ".7";
  EnvironmentSet wayland("WAYLAND_DISPLAY", std::nullopt);
  EnvironmentSet x11("DISPLAY", screen);
  try {
    OpenScreenDisplay("seablit");
    ADD_FAILURE() << "a display was opened";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "seablit: cannot open a display: cannot connect to " + screen +
                                   ": the X server has no screen 7");
  }
}

// An X server that lets in only the holders of its cookie (with-xvfb.sh
// --auth) turns away a program without one; libxcb writes the server's
// reason to stderr itself, which becomes the line's reason instead.
TEST(TurnedAway, TheXServersReasonIsTheLinesReason) {
  ASSERT_NE(std::getenv("XAUTHORITY"), nullptr) << "run through tests/e2e/with-xvfb.sh --auth";
  const std::string display = std::getenv("DISPLAY");
  EnvironmentSet wayland("WAYLAND_DISPLAY", std::nullopt);
  EnvironmentSet authority("XAUTHORITY", "/dev/null");
  ::testing::internal::CaptureStderr();
  try {
    OpenScreenDisplay("seablit");
    ADD_FAILURE() << "a display was opened";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "seablit: cannot open a display: cannot connect to " + display +
                                   ": Authorization required, but no authorization protocol "
                                   "specified");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Without XDG_RUNTIME_DIR a compositor's name leads nowhere; libwayland
// says so in its log, which stays off stderr: the line says it instead.
TEST(NoDisplay, AWaylandNameWithoutTheRuntimeFolder) {
  EnvironmentSet wayland("WAYLAND_DISPLAY", "wayland-0");
  EnvironmentSet x11("DISPLAY", std::nullopt);
  EnvironmentSet runtime("XDG_RUNTIME_DIR", std::nullopt);
  ::testing::internal::CaptureStderr();
  try {
    OpenScreenDisplay("seablit");
    ADD_FAILURE() << "a display was opened";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "seablit: cannot open a display: cannot connect to wayland-0: XDG_RUNTIME_DIR is "
              "not set");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace harbor::testing
