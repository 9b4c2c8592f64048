#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/screen/ChildProcess.h"
#include "display/screen/Screenshot.h"
#include "harbor/display/Display.h"

// What the desktop says of the display's windows, and what its user does to
// them, through the desktop's own tools, apart from the display under
// test: the X tools on an X server, sway's on sway. Places and sizes are in
// the layer's units, as the display's are (a compositor's logical pixels);
// screenshots in the device's pixels, as the display presents them.
namespace harbor::testing {

// A window as the desktop finds it: an X server by its id, which is the X
// display's handle; sway by its title, as it knows nothing of our handles.
struct DesktopWindow {
  WindowHandle Handle = 0;
  std::string Title;
};

// Whether the desktop knows a window as another's child (a box of its
// owner's), where it tells.
enum class Ownership { Child, NotAChild, CannotTell };

// A key as the user presses it, with the modifiers held.
struct KeyChord {
  std::string Key;  // its keysym's name: Return, space, Tab, F4
  bool Shift = false;
  bool Alt = false;
};

// The least and the most a window may be resized to, as its program asked
// the desktop.
struct SizeLimits {
  TSize Least;
  TSize Most;
};

class DesktopProbe {
 public:
  virtual ~DesktopProbe() = default;

  // The titles of the windows of the test that the desktop shows.
  virtual std::vector<std::string> Titles() = 0;
  // What the desktop says of a window.
  // The name the desktop finds the program's entry by: the application id
  // on Wayland, the class of WM_CLASS on X11.
  virtual std::string AppId(const DesktopWindow& window) = 0;
  virtual bool Focused(const DesktopWindow& window) = 0;
  // The window's content (without the frame) as the desktop shows it.
  virtual TSize ShownSize(const DesktopWindow& window) = 0;
  virtual Screenshot Capture(const DesktopWindow& window) = 0;
  virtual Ownership OwnershipOf(const DesktopWindow& box, const DesktopWindow& owner) = 0;
  // Where the desktop says what the window asked for.
  virtual std::optional<SizeLimits> Limits(const DesktopWindow& window) = 0;
  // Whether the desktop still shows the window.
  virtual bool Shows(const DesktopWindow& window) = 0;
  // How many windows of the test the desktop still lists.
  virtual int WindowsListed() = 0;
  virtual TSize ScreenSize() = 0;

  // The user's actions. Each returns once the desktop has taken it, except
  // typing: a keyboard may exist only while it types, and a program hears
  // of it only as it reads its events, so the test waits for the keys'
  // events while the typing goes on, and finishes it after.
  virtual void MovePointer(const DesktopWindow& window, int x, int y) = 0;
  virtual void Click(MouseButton button) = 0;
  // Notches of the wheel; positive: away from the user.
  virtual void Wheel(int notches) = 0;
  virtual std::unique_ptr<ChildProcess> Type(const KeyChord& keys) = 0;
  // Gives the window the focus, as the user does by going to it.
  virtual void Focus(const DesktopWindow& window) = 0;
  // Asks the program to close the window, as its frame's close box does;
  // false where nothing on the desktop can.
  virtual bool AskToClose(const DesktopWindow& window) = 0;
  // Asks the desktop to resize the window's content, as the user would;
  // false where the desktop cannot say whether it did.
  virtual bool AskToResize(const DesktopWindow& window, TSize size) = 0;
};

// The desktop of the display under test, as SEA_E2E_DISPLAY names it: xcb
// (the X server of tests/e2e/with-xvfb.sh) or wayland (the sway of
// tests/e2e/with-sway.sh).
std::unique_ptr<DesktopProbe> OpenDesktopProbe();

}  // namespace harbor::testing
