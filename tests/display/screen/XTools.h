#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "display/screen/Screenshot.h"
#include "display/screen/Shell.h"
#include "harbor/display/Display.h"

// What the X server says about our windows, asked through the public X
// tools (xprop, xwininfo, xwd), apart from the code under test.
namespace harbor::testing {

// The X window behind one of the display's windows.
unsigned long XWindowOf(WindowHandle window);
std::string Hex(unsigned long xid);

// xprop's line for a property of the window, e.g.
// _NET_WM_NAME(UTF8_STRING) = "Движение судна"
std::string Property(unsigned long xid, const std::string& name);

struct Geometry {
  int X = 0;  // on the screen
  int Y = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
  friend void PrintTo(const Geometry& g, std::ostream* os) {
    *os << g.Width << " x " << g.Height << " at (" << g.X << ", " << g.Y << ")";
  }
};
Geometry WindowGeometry(unsigned long xid);
Geometry ScreenGeometry();
// The window manager's frame around a client window, or the window itself.
unsigned long ParentOf(unsigned long xid);

// What the window shows on the screen now (xwd).
Screenshot Capture(unsigned long xid);

}  // namespace harbor::testing
