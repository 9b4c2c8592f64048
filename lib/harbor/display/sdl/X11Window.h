#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "harbor/display/Display.h"

struct _XDisplay;

namespace harbor {

// What our windows need from X that SDL does not do. Each call does nothing
// for a window on another kind of display.

// Whether a window manager runs on the window's screen (one that follows
// the desktop conventions and announces itself, as all current ones do).
bool HasWindowManager(SDL_Window* window);

// The frame the window manager has put around the window, as it announces
// it (_NET_FRAME_EXTENTS, set before it maps the window); nothing before
// that or without a window manager.
std::optional<FrameExtents> AnnouncedFrame(SDL_Window* window);

// Whether the window manager keeps the window in its normal state now:
// neither maximised nor full-screen nor an icon, as its state property says.
// SDL's own record can't tell: it takes every map of the window as a
// restore.
std::optional<bool> InNormalState(SDL_Window* window);

// Where the window's client area is on the screen now, as the server has
// it; SDL learns of a move only when it reads the event.
std::optional<TPoint> ClientOrigin(SDL_Window* window);

// The window's class for the window manager (WM_CLASS, name and class).
// Only takes effect before the window is first shown.
void SetWindowClass(SDL_Window* window, const std::string& name);

// Marks the window as a modal dialog box, so that it gets a dialog's frame
// and stays over the window it is transient for; and asks for a frame that
// offers moving and closing, no minimise or maximise button. (Some window
// managers, openbox among them, keep a minimise button on every dialog
// whatever it asks.)
void MarkAsDialog(SDL_Window* window);

// While one exists, a lost connection to the X server ends the process with
// a one-line message instead of Xlib's report: Xlib cannot carry on after
// it, and the windows could not even be destroyed.
class LostDisplayHandler {
 public:
  // program is the name the message starts with.
  explicit LostDisplayHandler(std::string program);
  ~LostDisplayHandler();
  LostDisplayHandler(const LostDisplayHandler&) = delete;
  LostDisplayHandler& operator=(const LostDisplayHandler&) = delete;

 private:
  using Handler = int (*)(_XDisplay*);
  std::string program_;
  Handler previous_;
};

// While one exists, a BadWindow error from a SendEvent request is ignored;
// every other error goes to the handler before it. SDL wakes its own wait
// by sending an event to a window over a second connection, and the server
// may have destroyed that window, on our connection, a moment before: Xlib's
// default handler would end the program with status 1 as it closes. Made
// before SDL's video starts and dropped after it stops, because SDL puts
// back the handler it found at start before it closes its connections.
class StaleWindowFilter {
 public:
  StaleWindowFilter();
  ~StaleWindowFilter();
  StaleWindowFilter(const StaleWindowFilter&) = delete;
  StaleWindowFilter& operator=(const StaleWindowFilter&) = delete;
};

}  // namespace harbor
