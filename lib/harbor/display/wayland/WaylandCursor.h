#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "harbor/display/wayland/WaylandBuffers.h"

namespace harbor {

// The pointer's arrow over our windows, from the user's cursor theme
// (XCURSOR_THEME and XCURSOR_SIZE, as every toolkit reads them), at the
// scale of the window it is over. Only the arrow is loaded, and only when
// the pointer first comes over a window (again for another scale): through
// libXcursor, which finds one cursor by name along the theme's
// inheritance, opened only then, as it brings libX11 with it, which nothing
// else here needs. Without libXcursor or a theme that has an arrow, the
// compositor's own cursor stays.
class WaylandCursor {
 public:
  WaylandCursor(wl_compositor* compositor, wl_shm* shm);
  ~WaylandCursor();
  WaylandCursor(const WaylandCursor&) = delete;
  WaylandCursor& operator=(const WaylandCursor&) = delete;

  // Shows the arrow for the pointer that has entered one of our windows,
  // as that wl_pointer.enter's serial allows; scale is the window's, whole.
  void Show(wl_pointer* pointer, std::uint32_t serial, int scale);

 private:
  void Load(int scale);

  wl_compositor* compositor_;
  wl_shm* shm_;
  wl_surface* surface_ = nullptr;
  std::unique_ptr<WaylandShmBuffer> image_;
  int loaded_for_ = 0;   // the scale the image was loaded for
  int image_scale_ = 1;  // the buffer scale it is shown at
  int hotspot_x_ = 0;    // in the image's pixels
  int hotspot_y_ = 0;
};

}  // namespace harbor
