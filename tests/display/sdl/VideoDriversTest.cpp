// Which SDL video drivers a program tries, for the environment it starts in.
#include <gtest/gtest.h>

#include "harbor/display/sdl/VideoDrivers.h"

namespace harbor::testing {
namespace {

TEST(VideoDrivers, TheUsersChoiceOfADesktopAmongThoseThere) {
  struct Case {
    const char* requested;  // SDL_VIDEODRIVER
    const char* x_display;
    const char* wayland_display;
    const char* drivers;
    const char* missing;
  };
  const Case cases[] = {
      // X11 first where both are there, as ever.
      {"", ":0", "wayland-0", "x11,wayland", ""},
      {"", ":0", "", "x11", ""},
      {"", "", "wayland-0", "wayland", ""},
      {"", "", "", "", "DISPLAY"},
      // A desktop the user names, in the user's order and SDL's spelling.
      {"wayland", ":0", "wayland-0", "wayland", ""},
      {"x11", ":0", "wayland-0", "x11", ""},
      {" Wayland , X11 ", ":0", "wayland-0", "wayland,x11", ""},
      {"wayland,wayland", ":0", "wayland-0", "wayland", ""},
      // Named but not there: the variable that is missing says why.
      {"wayland", ":0", "", "", "WAYLAND_DISPLAY"},
      {"x11", "", "wayland-0", "", "DISPLAY"},
      {"wayland,x11", ":0", "", "x11", ""},
      // Drivers that show no window on a desktop are not followed.
      {"dummy", ":0", "wayland-0", "x11,wayland", ""},
      {"offscreen,wayland", ":0", "wayland-0", "wayland", ""},
      {"kmsdrm", "", "", "", "DISPLAY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + c.requested + " DISPLAY=" + c.x_display +
                 " WAYLAND_DISPLAY=" + c.wayland_display);
    const VideoDriverChoice choice = ChooseVideoDrivers(c.requested, c.x_display, c.wayland_display);
    EXPECT_EQ(choice.Drivers, c.drivers);
    EXPECT_EQ(choice.MissingVariable, c.missing);
  }
}

}  // namespace
}  // namespace harbor::testing
