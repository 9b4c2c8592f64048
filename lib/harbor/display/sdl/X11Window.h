#pragma once

#include <SDL.h>

#include <string>

struct _XDisplay;

namespace harbor {

// What our windows need from X that SDL does not do. Each call does nothing
// for a window on another kind of display.

// Whether a window manager runs on the window's screen (one that follows
// the desktop conventions and announces itself, as all current ones do).
bool HasWindowManager(SDL_Window* window);

// The window's class for the window manager (WM_CLASS, name and class).
// Only takes effect before the window is first shown.
void SetWindowClass(SDL_Window* window, const std::string& name);

// Marks the window as a dialog box, so that it gets a dialog's frame and
// stays over the window it is transient for.
void MarkAsDialog(SDL_Window* window);

// While one exists, a lost connection to the X server ends the process with
// a one-line message instead of Xlib's report: Xlib cannot carry on after
// it, and the windows could not even be destroyed.
class LostDisplayHandler {
 public:
  LostDisplayHandler();
  ~LostDisplayHandler();
  LostDisplayHandler(const LostDisplayHandler&) = delete;
  LostDisplayHandler& operator=(const LostDisplayHandler&) = delete;

 private:
  using Handler = int (*)(_XDisplay*);
  Handler previous_;
};

}  // namespace harbor
