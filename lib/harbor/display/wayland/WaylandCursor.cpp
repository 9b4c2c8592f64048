#include "harbor/display/wayland/WaylandCursor.h"

#include <X11/Xcursor/Xcursor.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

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

// libXcursor, open while one cursor is loaded.
class Xcursor {
 public:
  Xcursor() : library_(dlopen("libXcursor.so.1", RTLD_NOW | RTLD_LOCAL)) {
    if (!library_) return;
    load_ = reinterpret_cast<decltype(load_)>(dlsym(library_, "XcursorLibraryLoadImage"));
    destroy_ = reinterpret_cast<decltype(destroy_)>(dlsym(library_, "XcursorImageDestroy"));
  }
  ~Xcursor() {
    if (library_) dlclose(library_);
  }
  Xcursor(const Xcursor&) = delete;
  Xcursor& operator=(const Xcursor&) = delete;

  using Image = std::unique_ptr<XcursorImage, void (*)(XcursorImage*)>;
  // The cursor of that name at about that size, or nothing.
  Image Load(const char* name, int size) const {
    if (!load_ || !destroy_) return {nullptr, nullptr};
    return {load_(name, std::getenv("XCURSOR_THEME"), size), destroy_};
  }

 private:
  void* library_;
  decltype(&XcursorLibraryLoadImage) load_ = nullptr;
  decltype(&XcursorImageDestroy) destroy_ = nullptr;
};

}  // namespace

WaylandCursor::WaylandCursor(wl_compositor* compositor, wl_shm* shm)
    : compositor_(compositor), shm_(shm) {}

WaylandCursor::~WaylandCursor() {
  if (surface_) wl_surface_destroy(surface_);
}

// Themes name the arrow left_ptr; the newer ones (and the CSS names)
// default.
void WaylandCursor::Load(int scale) {
  loaded_for_ = scale;
  image_.reset();
  const Xcursor library;
  Xcursor::Image arrow = library.Load("left_ptr", CursorSize() * scale);
  if (!arrow) arrow = library.Load("default", CursorSize() * scale);
  if (!arrow || arrow->width == 0 || arrow->height == 0) return;
  const TSize size{int(arrow->width), int(arrow->height)};
  // Xcursor's pixels are premultiplied ARGB, as wl_shm's ARGB8888 is.
  image_ = std::make_unique<WaylandShmBuffer>(shm_, size, WL_SHM_FORMAT_ARGB8888);
  for (int y = 0; y < size.Height; ++y)
    std::memcpy(image_->Row(y), arrow->pixels + std::ptrdiff_t(y) * size.Width,
                std::size_t(size.Width) * sizeof(Pixel));
  hotspot_x_ = int(arrow->xhot);
  hotspot_y_ = int(arrow->yhot);
  // A buffer's sides must be whole units; a theme without the arrow at the
  // scaled size gives a smaller one, shown as it is.
  image_scale_ = size.Width % scale == 0 && size.Height % scale == 0 ? scale : 1;
  if (!surface_) surface_ = wl_compositor_create_surface(compositor_);
  wl_surface_set_buffer_scale(surface_, image_scale_);
  wl_surface_attach(surface_, image_->Proxy(), 0, 0);
  wl_surface_damage_buffer(surface_, 0, 0, size.Width, size.Height);
  wl_surface_commit(surface_);
}

void WaylandCursor::Show(wl_pointer* pointer, std::uint32_t serial, int scale) {
  if (scale != loaded_for_) Load(scale);
  if (!image_) return;
  wl_pointer_set_cursor(pointer, serial, surface_, hotspot_x_ / image_scale_,
                        hotspot_y_ / image_scale_);
}

}  // namespace harbor
