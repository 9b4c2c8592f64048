#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "harbor/core/Exceptions.h"
#include "harbor/display/sdl/WaylandConnection.h"
#include "harbor/display/sdl/WindowPresenter.h"

namespace harbor {

namespace {

// Two buffers take turns; a third covers a compositor that holds on to the
// one it shows until the next has been drawn. A fourth is made only if the
// compositor keeps them all longer than a round trip, and past that a
// compositor that never lets go gets a torn picture rather than our memory.
constexpr std::size_t kUsualBuffers = 3;
constexpr std::size_t kMostBuffers = 4;
// Past this many, the rectangles a buffer has missed are merged into one.
constexpr std::size_t kMostStaleRects = 8;

// One buffer of the window's pixels in memory of its own, shared with the
// compositor. The compositor may read it from a commit until it releases
// it; the buffer keeps the rectangles it has missed meanwhile.
class SharedBuffer {
 public:
  SharedBuffer(wl_shm* shm, TSize size, const std::string& program) : size_(size) {
    const int stride = size.Width * int(sizeof(Pixel));
    bytes_ = std::size_t(stride) * std::size_t(size.Height);
    const int fd = memfd_create("harbor-window", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(bytes_)) != 0 ||
        (pixels_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) ==
            MAP_FAILED) {
      const int error = errno;
      if (fd >= 0) close(fd);
      pixels_ = nullptr;
      throw Exception(program + ": cannot draw a window: " + std::strerror(error));
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(bytes_));
    buffer_ = wl_shm_pool_create_buffer(pool, 0, size.Width, size.Height, stride,
                                        WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(buffer_, &kListener, this);
    stale_.push_back(TRect{0, 0, size.Width, size.Height});
  }
  ~SharedBuffer() {
    if (buffer_) wl_buffer_destroy(buffer_);
    if (pixels_) munmap(pixels_, bytes_);
  }
  SharedBuffer(const SharedBuffer&) = delete;
  SharedBuffer& operator=(const SharedBuffer&) = delete;

  bool Busy() const { return busy_; }
  wl_buffer* Handle() { return buffer_; }

  void MissOut(std::span<const TRect> changed) {
    stale_.insert(stale_.end(), changed.begin(), changed.end());
    if (stale_.size() <= kMostStaleRects) return;
    TRect all = stale_.front();
    for (const TRect& r : stale_) all = all.Union(r);
    stale_.assign(1, all);
  }

  // Brings every rectangle the buffer missed up to the client picture, and
  // hands the buffer to the compositor.
  wl_buffer* CatchUp(const TBitmap& client) {
    const TRect bounds = client.BoundsRect().Intersect(TRect{0, 0, size_.Width, size_.Height});
    for (const TRect& stale : stale_) {
      const TRect part = stale.Intersect(bounds);
      if (part.IsEmpty()) continue;
      const std::size_t row_bytes = std::size_t(part.Width()) * sizeof(Pixel);
      for (int y = part.Top; y < part.Bottom; ++y)
        std::memcpy(Row(y) + part.Left, client.ScanLine(y) + part.Left, row_bytes);
    }
    stale_.clear();
    busy_ = true;
    return buffer_;
  }

 private:
  Pixel* Row(int y) { return static_cast<Pixel*>(pixels_) + std::ptrdiff_t(y) * size_.Width; }

  static void Released(void* data, wl_buffer*) { static_cast<SharedBuffer*>(data)->busy_ = false; }
  static constexpr wl_buffer_listener kListener{Released};

  TSize size_;
  std::size_t bytes_ = 0;
  void* pixels_ = nullptr;
  wl_buffer* buffer_ = nullptr;
  bool busy_ = false;
  std::vector<TRect> stale_;
};

struct WindowBuffers {
  wl_surface* Surface = nullptr;
  TSize Size;
  std::vector<std::unique_ptr<SharedBuffer>> Buffers;
};

class SharedMemoryPresenter final : public WindowPresenter {
 public:
  SharedMemoryPresenter(const std::string& program, WaylandConnection& connection)
      : program_(program), connection_(connection) {}

  // A window that is not shown has no role on the compositor yet, and a
  // buffer would be an error there; SDL tells of its showing as exposed.
  void Present(SDL_Window* window, const TBitmap& client,
               std::span<const TRect> changed) override {
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN)) return;
    WindowBuffers& buffers = For(window);
    TSize size;
    SDL_GetWindowSizeInPixels(window, &size.Width, &size.Height);
    if (size != buffers.Size) {
      buffers.Buffers.clear();
      buffers.Size = size;
    }
    std::vector<TRect> damage;
    for (const TRect& area : changed) {
      const TRect part = area.Intersect(TRect{0, 0, size.Width, size.Height});
      if (!part.IsEmpty()) damage.push_back(part);
    }
    if (damage.empty()) return;
    for (auto& buffer : buffers.Buffers) buffer->MissOut(damage);
    wl_buffer* ready = FreeBuffer(buffers).CatchUp(client);
    wl_surface_attach(buffers.Surface, ready, 0, 0);
    for (const TRect& part : damage) Damage(window, buffers.Surface, part);
    wl_surface_commit(buffers.Surface);
    connection_.Flush();
  }

  void Forget(SDL_Window* window) override { windows_.erase(window); }

 private:
  WindowBuffers& For(SDL_Window* window) {
    WindowBuffers& buffers = windows_[window];
    if (!buffers.Surface) buffers.Surface = WaylandSurfaceOf(window);
    if (!buffers.Surface) {
      windows_.erase(window);
      throw Exception(program_ + ": cannot draw a window: " + SDL_GetError());
    }
    return buffers;
  }

  SharedBuffer* FirstFree(WindowBuffers& buffers) {
    for (auto& buffer : buffers.Buffers)
      if (!buffer->Busy()) return buffer.get();
    return nullptr;
  }

  SharedBuffer& FreeBuffer(WindowBuffers& buffers) {
    connection_.TakeNews();
    SharedBuffer* free = FirstFree(buffers);
    if (!free && buffers.Buffers.size() >= kUsualBuffers && connection_.RoundTrip())
      free = FirstFree(buffers);
    if (free) return *free;
    if (buffers.Buffers.size() >= kMostBuffers) return *buffers.Buffers.front();
    buffers.Buffers.push_back(
        std::make_unique<SharedBuffer>(connection_.Shm(), buffers.Size, program_));
    return *buffers.Buffers.back();
  }

  // Surfaces older than buffer damage take it in window units, which cover
  // whole output pixels only at a scale of 1.
  static void Damage(SDL_Window* window, wl_surface* surface, const TRect& part) {
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >=
        WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
      wl_surface_damage_buffer(surface, part.Left, part.Top, part.Width(), part.Height());
      return;
    }
    int units = 1;
    int pixels = 1;
    SDL_GetWindowSize(window, &units, nullptr);
    SDL_GetWindowSizeInPixels(window, &pixels, nullptr);
    const int scale = std::max(1, pixels / std::max(1, units));
    const int left = part.Left / scale;
    const int top = part.Top / scale;
    wl_surface_damage(surface, left, top, (part.Right + scale - 1) / scale - left,
                      (part.Bottom + scale - 1) / scale - top);
  }

  std::string program_;
  WaylandConnection& connection_;
  std::map<SDL_Window*, WindowBuffers> windows_;
};

}  // namespace

std::unique_ptr<WindowPresenter> MakeSharedMemoryPresenter(const std::string& program,
                                                           WaylandConnection& connection) {
  return std::make_unique<SharedMemoryPresenter>(program, connection);
}

}  // namespace harbor
