/*
 * Drives and observes a sway desktop for tests by running command-line tools and reading back
 * their text or bytes. Questions about one window go through Find, which queries sway's tree anew
 * on each call, so no place or focus is remembered between an action and the check after it.
 * Pointer actions go through Point to one child process kept for the probe's life, while a key
 * chord starts a process of its own. A tool that fails surfaces as std::runtime_error, which Shows
 * turns into the answer no.
 */
#include "display/screen/SwayDesktopProbe.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "display/screen/Shell.h"

namespace harbor::testing {

namespace {

// Long enough for a loaded machine.
constexpr Milliseconds kAnswerWithin{10000};

// What sway_windows.py says of the windows of this process.
std::string Tree(const std::string& arguments) {
  // The arguments follow the process id directly, so a caller that passes some begins them with a
  // space. The pipeline's status is the script's, so the script's failure is what makes Shell
  // throw.
  return Shell("swaymsg -t get_tree | /usr/bin/python3 -B " SEA_SWAY_WINDOWS " " +
               std::to_string(getpid()) + arguments);
}

// grim's portable pixmap: "P6 width height 255", then the rows, RGB.
Screenshot ReadPpm(const std::string& file) {
  std::istringstream header(file);
  std::string magic;
  Screenshot shot;
  int most = 0;
  header >> magic >> shot.Width >> shot.Height >> most;
  if (magic != "P6" || most != 255 || shot.Width <= 0 || shot.Height <= 0)
    throw std::runtime_error("grim gave no 8-bit portable pixmap");
  // Extraction stops at the whitespace byte after 255, and the pixels begin right behind it: for
  // "P6 2 1 255" and a newline, tellg gives 10, the data starts at 11, and the two pixels need a
  // file of 17 bytes.
  const std::size_t data = std::size_t(header.tellg()) + 1;
  const std::size_t pixels = std::size_t(shot.Width) * std::size_t(shot.Height);
  if (file.size() < data + pixels * 3) throw std::runtime_error("grim's picture is cut short");
  shot.Pixels.reserve(pixels);
  for (std::size_t i = 0; i < pixels; ++i) {
    // A plain char may be signed: without the step through uint8_t, a byte of 0x80 or more would
    // set the bits of the higher channels too.
    const auto byte = [&](std::size_t at) { return std::uint32_t(std::uint8_t(file[data + 3 * i + at])); };
    shot.Pixels.push_back(byte(0) << 16 | byte(1) << 8 | byte(2));
  }
  return shot;
}

const char* ButtonName(MouseButton button) {
  switch (button) {
    case MouseButton::Left: return "left";
    case MouseButton::Middle: return "middle";
    case MouseButton::Right: return "right";
  }
  return "left";
}

}  // namespace

struct SwayDesktopProbe::Found {
  std::string Id;  // sway's, for its commands' criteria
  std::string AppId;
  bool Focused = false;
  int X = 0;  // the window's surface, in sway's units
  int Y = 0;
  int Width = 0;
  int Height = 0;
};

SwayDesktopProbe::SwayDesktopProbe() {
  const char* scale = std::getenv("SEA_E2E_SCALE");
  scale_ = scale ? std::atoi(scale) : 1;
  pointer_ = std::make_unique<ChildProcess>(std::vector<std::string>{SEA_VIRTUAL_POINTER});
  const std::string said = pointer_->ReadLine(kAnswerWithin);
  if (said != "ready") throw std::runtime_error("virtual_pointer said: " + said);
}

SwayDesktopProbe::~SwayDesktopProbe() = default;

SwayDesktopProbe::Found SwayDesktopProbe::Find(const DesktopWindow& window) {
  std::istringstream lines(Tree(" " + Quoted(window.Title)));
  Found found;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    const std::string fact = line.substr(0, space);
    std::istringstream value(space == std::string::npos ? "" : line.substr(space + 1));
    if (fact == "id") value >> found.Id;
    if (fact == "app_id") found.AppId = value.str();
    // Without boolalpha the stream takes 1 for true and 0 for false; the word true would read as
    // false.
    if (fact == "focused") value >> found.Focused;
    if (fact == "surface") value >> found.X >> found.Y >> found.Width >> found.Height;
  }
  return found;
}

std::vector<std::string> SwayDesktopProbe::Titles() {
  std::istringstream lines(Tree(" --titles"));
  std::vector<std::string> titles;
  for (std::string line; std::getline(lines, line);) titles.push_back(line);
  return titles;
}

std::string SwayDesktopProbe::AppId(const DesktopWindow& window) { return Find(window).AppId; }

bool SwayDesktopProbe::Focused(const DesktopWindow& window) { return Find(window).Focused; }

TSize SwayDesktopProbe::ShownSize(const DesktopWindow& window) {
  const Found found = Find(window);
  return {found.Width, found.Height};
}

// grim takes a place in sway's units, and gives the output's pixels.
Screenshot SwayDesktopProbe::Capture(const DesktopWindow& window) {
  const Found found = Find(window);
  // OutputOf rather than Shell, which would mix grim's error text into the binary picture. A
  // surface of 300 by 200 at 40,30 gives '40,30 300x200'.
  return ReadPpm(OutputOf("grim -t ppm -g '" + std::to_string(found.X) + "," +
                          std::to_string(found.Y) + " " + std::to_string(found.Width) + "x" +
                          std::to_string(found.Height) + "' -"));
}

bool SwayDesktopProbe::Shows(const DesktopWindow& window) {
  try {
    Find(window);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

int SwayDesktopProbe::WindowsListed() { return std::stoi(Tree("")); }

TSize SwayDesktopProbe::ScreenSize() {
  std::istringstream size(Tree(" --screen"));
  TSize units;
  size >> units.Width >> units.Height;
  return units;
}

void SwayDesktopProbe::Point(const std::string& command) {
  // A command's answer is read before the next command is sent; one left unread would be taken for
  // the answer to the following command.
  pointer_->WriteLine(command);
  const std::string said = pointer_->ReadLine(kAnswerWithin);
  if (said != "ok") throw std::runtime_error("virtual_pointer " + command + ": " + said);
}

// The virtual pointer moves over the output's pixels.
void SwayDesktopProbe::MovePointer(const DesktopWindow& window, int x, int y) {
  // x and y count from the surface's corner in sway's units: at scale 2, the point 10,5 of a
  // surface at 100,50 becomes "move 220 110".
  const Found found = Find(window);
  Point("move " + std::to_string((found.X + x) * scale_) + " " +
        std::to_string((found.Y + y) * scale_));
}

void SwayDesktopProbe::Click(MouseButton button) {
  Point(std::string("press ") + ButtonName(button));
  Point(std::string("release ") + ButtonName(button));
}

// wl_pointer counts the wheel's notches towards the user.
void SwayDesktopProbe::Wheel(int notches) { Point("wheel " + std::to_string(-notches)); }

// wtype's keyboard exists only while it runs; a program learns of it from
// wl_seat.capabilities once it is there, and takes its wl_keyboard only
// then: the pauses before and after the key leave it the time.
std::unique_ptr<ChildProcess> SwayDesktopProbe::Type(const KeyChord& keys) {
  // Modifiers go down before the key and up after it: Shift with Tab gives wtype -s 300 -M shift
  // -k Tab -m shift -s 200.
  std::vector<std::string> command{"wtype", "-s", "300"};
  for (const auto& [held, name] : {std::pair{keys.Shift, "shift"}, std::pair{keys.Alt, "alt"}})
    if (held) command.insert(command.end(), {"-M", name});
  command.insert(command.end(), {"-k", keys.Key});
  for (const auto& [held, name] : {std::pair{keys.Shift, "shift"}, std::pair{keys.Alt, "alt"}})
    if (held) command.insert(command.end(), {"-m", name});
  command.insert(command.end(), {"-s", "200"});
  return std::make_unique<ChildProcess>(command);
}

void SwayDesktopProbe::Focus(const DesktopWindow& window) {
  Shell("swaymsg '[con_id=" + Find(window).Id + "] focus'");
}

bool SwayDesktopProbe::AskToClose(const DesktopWindow& window) {
  Shell("swaymsg '[con_id=" + Find(window).Id + "] kill'");
  // True says that the request was made, not that the window has gone.
  return true;
}

bool SwayDesktopProbe::AskToResize(const DesktopWindow& window, TSize size) {
  Shell("swaymsg '[con_id=" + Find(window).Id + "] resize set width " +
        std::to_string(size.Width) + " px height " + std::to_string(size.Height) + " px'");
  return true;
}

}  // namespace harbor::testing
