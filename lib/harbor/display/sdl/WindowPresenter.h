#pragma once

#include <SDL.h>

#include <memory>
#include <span>
#include <string>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

class WaylandConnection;

// How a window's client pixels reach the screen.
class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  // Shows the changed rectangles of client, the window's whole client
  // picture. Throws Exception "<program>: cannot draw a window: <reason>".
  virtual void Present(SDL_Window* window, const TBitmap& client,
                       std::span<const TRect> changed) = 0;
  // The window is gone; whatever was kept for it goes too.
  virtual void Forget(SDL_Window*) {}
};

// Through SDL's window surface in plain memory, which goes to an X server
// by shared memory.
std::unique_ptr<WindowPresenter> MakeSurfacePresenter(const std::string& program);

// Through buffers in memory shared with a Wayland compositor, attached to
// SDL's surface of the window.
std::unique_ptr<WindowPresenter> MakeSharedMemoryPresenter(const std::string& program,
                                                           WaylandConnection& connection);

}  // namespace harbor
