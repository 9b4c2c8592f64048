#include "display/screen/XDesktopProbe.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "display/screen/XTools.h"

namespace harbor::testing {

namespace {

// The quoted values of an xprop line, e.g. WM_CLASS(STRING) = "a", "b".
std::vector<std::string> QuotedValues(const std::string& line) {
  std::vector<std::string> values;
  std::size_t at = line.find('"');
  while (at != std::string::npos) {
    const std::size_t end = line.find('"', at + 1);
    if (end == std::string::npos) break;
    values.push_back(line.substr(at + 1, end - at - 1));
    at = line.find('"', end + 1);
  }
  return values;
}

// "program specified minimum size: 200 by 100" in xprop's report of
// WM_NORMAL_HINTS; 0 x 0 where the window gives none.
TSize HintedSize(const std::string& hints, const std::string& which) {
  const std::size_t at = hints.find(which + " size: ");
  TSize size;
  if (at != std::string::npos)
    std::sscanf(hints.c_str() + at + which.size() + 7, "%d by %d", &size.Width, &size.Height);
  return size;
}

}  // namespace

// The windows of the program's class, mapped or not: the X server keeps
// no others of the test.
std::vector<std::string> XDesktopProbe::Titles() {
  std::istringstream ids(Shell("xdotool search --class '^seablit$' || true"));
  std::vector<std::string> titles;
  for (unsigned long xid; ids >> xid;) {
    const std::vector<std::string> name = QuotedValues(Property(xid, "_NET_WM_NAME"));
    titles.push_back(name.empty() ? std::string() : name.front());
  }
  return titles;
}

std::string XDesktopProbe::AppId(const DesktopWindow& window) {
  const std::vector<std::string> names = QuotedValues(Property(XWindowOf(window.Handle), "WM_CLASS"));
  return names.size() == 2 ? names[1] : std::string();
}

bool XDesktopProbe::Focused(const DesktopWindow& window) {
  return std::stoul(Shell("xdotool getwindowfocus")) == XWindowOf(window.Handle);
}

TSize XDesktopProbe::ShownSize(const DesktopWindow& window) {
  const Geometry geometry = WindowGeometry(XWindowOf(window.Handle));
  return {geometry.Width, geometry.Height};
}

Screenshot XDesktopProbe::Capture(const DesktopWindow& window) {
  return harbor::testing::Capture(XWindowOf(window.Handle));
}

Ownership XDesktopProbe::OwnershipOf(const DesktopWindow& box, const DesktopWindow& owner) {
  const unsigned long xid = XWindowOf(box.Handle);
  const bool transient = Property(xid, "WM_TRANSIENT_FOR") ==
                         "WM_TRANSIENT_FOR(WINDOW): window id # " + Hex(XWindowOf(owner.Handle));
  const bool dialog = Property(xid, "_NET_WM_WINDOW_TYPE") ==
                      "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG";
  return transient && dialog ? Ownership::Child : Ownership::NotAChild;
}

std::optional<SizeLimits> XDesktopProbe::Limits(const DesktopWindow& window) {
  const std::string hints = Property(XWindowOf(window.Handle), "WM_NORMAL_HINTS");
  return SizeLimits{HintedSize(hints, "minimum"), HintedSize(hints, "maximum")};
}

bool XDesktopProbe::Shows(const DesktopWindow& window) {
  return Shell("xwininfo -id " + Hex(XWindowOf(window.Handle))).find("IsViewable") !=
         std::string::npos;
}

// The server's windows of the program's class, and those the window
// manager still lists: it lets go of a window some time after the server
// destroyed it.
int XDesktopProbe::WindowsListed() {
  std::istringstream ids(Shell("xdotool search --class '^seablit$' || true"));
  int count = 0;
  for (unsigned long xid; ids >> xid;) ++count;
  if (!window_manager_) return count;
  const std::string list = Shell("xprop -root _NET_CLIENT_LIST");
  for (std::size_t at = list.find("0x"); at != std::string::npos; at = list.find("0x", at + 2))
    ++count;
  return count;
}

TSize XDesktopProbe::ScreenSize() {
  const Geometry root = ScreenGeometry();
  return {root.Width, root.Height};
}

void XDesktopProbe::MovePointer(const DesktopWindow& window, int x, int y) {
  Shell("xdotool mousemove --window " + Hex(XWindowOf(window.Handle)) + " " + std::to_string(x) +
        " " + std::to_string(y));
}

void XDesktopProbe::Click(MouseButton button) {
  const char* number = button == MouseButton::Left ? "1" : button == MouseButton::Middle ? "2" : "3";
  Shell(std::string("xdotool click ") + number);
}

// X reports the wheel as buttons 4 (away from the user) and 5.
void XDesktopProbe::Wheel(int notches) {
  Shell("xdotool click --repeat " + std::to_string(notches < 0 ? -notches : notches) +
        (notches > 0 ? " 4" : " 5"));
}

std::unique_ptr<ChildProcess> XDesktopProbe::Type(const KeyChord& keys) {
  std::string chord = keys.Key;
  if (keys.Alt) chord = "alt+" + chord;
  if (keys.Shift) chord = "shift+" + chord;
  return std::make_unique<ChildProcess>(std::vector<std::string>{"xdotool", "key", chord});
}

// Through the window manager (_NET_ACTIVE_WINDOW) where one runs.
void XDesktopProbe::Focus(const DesktopWindow& window) {
  const std::string xid = Hex(XWindowOf(window.Handle));
  Shell(window_manager_ ? "wmctrl -i -a " + xid : "xdotool windowfocus " + xid);
}

bool XDesktopProbe::AskToClose(const DesktopWindow& window) {
  if (!window_manager_) return false;
  Shell("wmctrl -i -c " + Hex(XWindowOf(window.Handle)));
  return true;
}

}  // namespace harbor::testing
