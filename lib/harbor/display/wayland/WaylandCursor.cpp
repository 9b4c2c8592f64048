#include "harbor/display/wayland/WaylandCursor.h"

#include <cstdlib>
#include <string>

namespace harbor {

namespace {

// The size a theme is drawn at where the user has not set one, as GTK and
// Qt take it.
constexpr int kDefaultCursorSize = 24;

int CursorSize() {
  const char* size = std::getenv("XCURSOR_SIZE");
  if (!size) return kDefaultCursorSize;
  char* end = nullptr;
  const long value = std::strtol(size, &end, 10);
  return *end == '\0' && value > 0 && value <= 256 ? int(value) : kDefaultCursorSize;
}

}  // namespace

WaylandCursor::WaylandCursor(wl_compositor* compositor, wl_shm* shm, int scale) : scale_(scale) {
  theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize() * scale, shm);
  if (!theme_) return;
  wl_cursor* arrow = wl_cursor_theme_get_cursor(theme_, "left_ptr");
  if (!arrow) arrow = wl_cursor_theme_get_cursor(theme_, "default");
  if (!arrow || arrow->image_count == 0) return;
  image_ = arrow->images[0];
  // A buffer's sides must be whole units; a theme without the arrow at the
  // scaled size gives a smaller one, shown as it is.
  if (image_->width % unsigned(scale_) || image_->height % unsigned(scale_)) scale_ = 1;
  surface_ = wl_compositor_create_surface(compositor);
  wl_surface_set_buffer_scale(surface_, scale_);
  wl_surface_attach(surface_, wl_cursor_image_get_buffer(image_), 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, int(image_->width), int(image_->height));
  wl_surface_commit(surface_);
}

WaylandCursor::~WaylandCursor() {
  if (surface_) wl_surface_destroy(surface_);
  if (theme_) wl_cursor_theme_destroy(theme_);
}

void WaylandCursor::Show(wl_pointer* pointer, std::uint32_t serial) {
  if (!surface_) return;
  wl_pointer_set_cursor(pointer, serial, surface_, int(image_->hotspot_x) / scale_,
                        int(image_->hotspot_y) / scale_);
}

}  // namespace harbor
