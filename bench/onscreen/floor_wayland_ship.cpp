// floor_wayland_ship: seablit's animation written by hand on libwayland
// with wl_shm, the floor of what a tick can cost on Wayland. The window is
// an xdg-shell toplevel of two buffers in memory shared with the
// compositor, each holding the whole window, the picture area at (8, 8). A
// tick takes the buffer the compositor let go of, brings it up to the
// other's picture where the last tick changed it, puts the sea back where
// the ship's drawn rows were, draws the ship's opaque runs one pixel on,
// and damages and commits those rows alone, asking for a frame callback,
// as every model client throttles its commits on them; a tick while none
// came moves the ship on unseen. It wakes once a tick, reading what the
// compositor sent meanwhile then. Reads sea.bmp and ship.bmp from
// the current folder; ends on closing the window or a signal.

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "harbor/bmp/LoadPicture.h"
#include "harbor/graphics/Bitmap.h"
#include "floor_ship.h"
#include "xdg-shell-client-protocol.h"

namespace {

using namespace floor_ship;

constexpr std::uint32_t kFace = 0xFFD4D0C8;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

struct Buffer {
  wl_buffer* Proxy = nullptr;
  std::uint32_t* Pixels = nullptr;
  bool Held = false;
  int MissedTop = 0;  // rows the other buffer changed since this one was shown
  int MissedBottom = 0;
};

struct Client {
  wl_compositor* Compositor = nullptr;
  wl_shm* Shm = nullptr;
  xdg_wm_base* Shell = nullptr;
  bool Configured = false;
  bool Closed = false;
  bool Exposed = false;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
  auto* client = static_cast<Client*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0)
    client->Compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  else if (std::strcmp(interface, wl_shm_interface.name) == 0)
    client->Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
    client->Shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

void Ping(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }
constexpr xdg_wm_base_listener kShell{Ping};

void SurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
  xdg_surface_ack_configure(surface, serial);
  auto* client = static_cast<Client*>(data);
  client->Exposed = !client->Configured;
  client->Configured = true;
}
constexpr xdg_surface_listener kSurface{SurfaceConfigure};

void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
void ToplevelClose(void* data, xdg_toplevel*) { static_cast<Client*>(data)->Closed = true; }
void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
constexpr xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                          ToplevelCapabilities};

void Released(void* data, wl_buffer*) { static_cast<Buffer*>(data)->Held = false; }
constexpr wl_buffer_listener kBuffer{Released};

void FrameDone(void* data, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  *static_cast<bool*>(data) = false;
}
constexpr wl_callback_listener kFrame{FrameDone};

class Animation {
 public:
  Animation(Client& client, wl_surface* surface, const harbor::TBitmap& sea, const Ship& ship)
      : surface_(surface), sea_(sea), ship_(ship), x_(-ship.Width), drawn_x_(x_) {
    const std::size_t bytes = std::size_t(kWidth) * kHeight * 4;
    const int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, off_t(bytes * 2)) != 0) throw 1;
    auto* memory = static_cast<std::uint8_t*>(
        mmap(nullptr, bytes * 2, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    wl_shm_pool* pool = wl_shm_create_pool(client.Shm, fd, int(bytes * 2));
    for (int i = 0; i < 2; ++i) {
      buffers_[i].Pixels = reinterpret_cast<std::uint32_t*>(memory + bytes * std::size_t(i));
      buffers_[i].Proxy = wl_shm_pool_create_buffer(pool, int(bytes) * i, kWidth, kHeight,
                                                    kWidth * 4, WL_SHM_FORMAT_XRGB8888);
      wl_buffer_add_listener(buffers_[i].Proxy, &kBuffer, &buffers_[i]);
      DrawAll(buffers_[i].Pixels);
    }
    wl_shm_pool_destroy(pool);
    close(fd);
  }

  void ShowAll() {
    Buffer* buffer = Free();
    if (!buffer) return;
    Commit(*buffer, 0, kHeight);
  }

  // The sea back under the old place's drawn rows, the ship a pixel on.
  // Kept a function of its own, so that a profile counts the ticks.
  __attribute__((noinline)) void StepShip() {
    Buffer* buffer = Free();
    if (++x_ > kAreaWidth) x_ = -ship_.Width;
    // Both held, or the last commit not shown yet: a later tick shows
    // where the ship is then.
    if (!buffer || awaiting_frame_) return;
    CatchUp(*buffer);
    RestoreSea(buffer->Pixels, drawn_x_);
    DrawShip(buffer->Pixels, x_);
    drawn_x_ = x_;
    const int top = kAreaY + std::clamp(kShipY + ship_.InkTop, 0, kAreaHeight);
    const int bottom = kAreaY + std::clamp(kShipY + ship_.InkBottom, 0, kAreaHeight);
    Commit(*buffer, top, bottom);
  }

 private:
  Buffer* Free() {
    for (Buffer& buffer : buffers_)
      if (!buffer.Held && &buffer != shown_) return &buffer;
    return nullptr;
  }

  // What the shown buffer changed while this one was held.
  void CatchUp(Buffer& buffer) {
    const Buffer& other = &buffer == &buffers_[0] ? buffers_[1] : buffers_[0];
    for (int y = buffer.MissedTop; y < buffer.MissedBottom; ++y)
      std::memcpy(buffer.Pixels + std::ptrdiff_t(y) * kWidth, other.Pixels + std::ptrdiff_t(y) * kWidth, kWidth * 4);
    buffer.MissedTop = buffer.MissedBottom = 0;
  }

  void Commit(Buffer& buffer, int top, int bottom) {
    Buffer& other = &buffer == &buffers_[0] ? buffers_[1] : buffers_[0];
    other.MissedTop = other.MissedBottom > other.MissedTop ? std::min(other.MissedTop, top) : top;
    other.MissedBottom = std::max(other.MissedBottom, bottom);
    wl_surface_attach(surface_, buffer.Proxy, 0, 0);
    wl_surface_damage_buffer(surface_, 0, top, kWidth, bottom - top);
    wl_callback_add_listener(wl_surface_frame(surface_), &kFrame, &awaiting_frame_);
    awaiting_frame_ = true;
    wl_surface_commit(surface_);
    buffer.Held = true;
    shown_ = &buffer;
  }

  std::uint32_t* Row(std::uint32_t* pixels, int area_y) {
    return pixels + std::ptrdiff_t(kAreaY + area_y) * kWidth + kAreaX;
  }

  void DrawAll(std::uint32_t* pixels) {
    std::fill_n(pixels, kWidth * kHeight, kFace);
    for (int y = 0; y < kAreaHeight; ++y) {
      std::uint32_t* row = Row(pixels, y);
      std::fill_n(row, kAreaWidth, kWhite);
      if (y < sea_.Height())
        std::memcpy(row, sea_.ScanLine(y), std::size_t(std::min(kAreaWidth, sea_.Width())) * 4);
    }
  }

  void RestoreSea(std::uint32_t* pixels, int at) {
    const int left = std::max(0, at);
    const int right = std::min(kAreaWidth, at + ship_.Width);
    for (int y = kShipY + ship_.InkTop; y < kShipY + ship_.InkBottom && y < kAreaHeight; ++y) {
      std::uint32_t* row = Row(pixels, y);
      const int sea_right = y < sea_.Height() ? std::max(left, std::min(right, sea_.Width())) : left;
      if (sea_right > left)
        std::memcpy(row + left, sea_.ScanLine(y) + left, std::size_t(sea_right - left) * 4);
      if (right > sea_right) std::fill(row + sea_right, row + right, kWhite);
    }
  }

  void DrawShip(std::uint32_t* pixels, int at) {
    for (int sy = ship_.InkTop; sy < ship_.InkBottom && kShipY + sy < kAreaHeight; ++sy) {
      std::uint32_t* row = Row(pixels, kShipY + sy);
      const harbor::Pixel* ship_row = ship_.Picture->ScanLine(sy);
      for (const Run& run : ship_.Rows[std::size_t(sy)]) {
        const int from = std::max(run.Start, -at);
        const int to = std::min(run.Start + run.Length, kAreaWidth - at);
        if (to > from) std::memcpy(row + at + from, ship_row + from, std::size_t(to - from) * 4);
      }
    }
  }

  wl_surface* surface_;
  const harbor::TBitmap& sea_;
  const Ship& ship_;
  int x_;
  int drawn_x_;  // where the ship is in the buffers' picture
  Buffer buffers_[2];
  Buffer* shown_ = nullptr;
  bool awaiting_frame_ = false;
};

// Reads what the compositor sent, without waiting for more.
bool ReadWaiting(wl_display* display) {
  while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
  wl_display_flush(display);
  return wl_display_read_events(display) >= 0 && wl_display_dispatch_pending(display) >= 0;
}

}  // namespace

int main() {
  harbor::TBitmap sea;
  harbor::TBitmap ship_picture;
  harbor::LoadFromFile(sea, "sea.bmp");
  harbor::LoadFromFile(ship_picture, "ship.bmp");
  const Ship ship = KeyedShip(ship_picture);
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "floor_wayland_ship: cannot connect to the compositor\n");
    return 1;
  }
  Client client;
  wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &client);
  wl_display_roundtrip(display);
  if (!client.Compositor || !client.Shm || !client.Shell) return 1;
  xdg_wm_base_add_listener(client.Shell, &kShell, nullptr);
  wl_surface* surface = wl_compositor_create_surface(client.Compositor);
  xdg_surface* role = xdg_wm_base_get_xdg_surface(client.Shell, surface);
  xdg_surface_add_listener(role, &kSurface, &client);
  xdg_toplevel* toplevel = xdg_surface_get_toplevel(role);
  xdg_toplevel_add_listener(toplevel, &kToplevel, &client);
  xdg_toplevel_set_title(toplevel, "floor_wayland_ship");
  xdg_toplevel_set_app_id(toplevel, "floor_wayland_ship");
  wl_surface_commit(surface);
  while (!client.Configured)
    if (wl_display_dispatch(display) < 0) return 1;
  Animation animation(client, surface, sea, ship);
  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  while (!client.Closed) {
    if (client.Exposed) {
      client.Exposed = false;
      animation.ShowAll();
    }
    wl_display_flush(display);
    due.tv_nsec += kStepNs;
    if (due.tv_nsec >= 1'000'000'000) {
      due.tv_nsec -= 1'000'000'000;
      ++due.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
    if (!ReadWaiting(display)) return 1;
    animation.StepShip();
  }
  return 0;
}
