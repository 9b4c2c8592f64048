#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstdint>

namespace harbor {

// The pointer's arrow over our windows, from the user's cursor theme
// (XCURSOR_THEME and XCURSOR_SIZE, as every toolkit reads them), drawn at
// the output's scale. Without a theme that has an arrow, the compositor's
// own cursor stays.
class WaylandCursor {
 public:
  WaylandCursor(wl_compositor* compositor, wl_shm* shm, int scale);
  ~WaylandCursor();
  WaylandCursor(const WaylandCursor&) = delete;
  WaylandCursor& operator=(const WaylandCursor&) = delete;

  // Shows the arrow for the pointer that has just entered one of our
  // windows, as that wl_pointer.enter's serial allows.
  void Show(wl_pointer* pointer, std::uint32_t serial);

 private:
  int scale_;
  wl_cursor_theme* theme_ = nullptr;
  wl_cursor_image* image_ = nullptr;
  wl_surface* surface_ = nullptr;
};

}  // namespace harbor
