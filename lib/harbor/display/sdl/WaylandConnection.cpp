/*
 * Borrows SDL's Wayland connection by way of a short-lived hidden window and keeps its own
 * registry, shared memory and seat on a separate event queue. The listeners fill in the fields,
 * and they run only while the constructor, TakeNews or RoundTrip dispatches that queue. The
 * connection itself stays SDL's and is not closed here, so this object must be destroyed before
 * SDL's video shuts down.
 */
#include "harbor/display/sdl/WaylandConnection.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

struct WindowDestroyer {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// A side a window made now gets in output pixels, for as many pixels in
// SDL's window units.
constexpr int kProbeSide = 8;

}  // namespace

// Nested in the class so that these plain callbacks may write its private fields; each gets the
// object back through data.
struct WaylandConnection::Listeners {
  static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
    auto* self = static_cast<WaylandConnection*>(data);
    // Only the first global of each kind is bound, so a second seat is ignored.
    if (std::strcmp(interface, wl_shm_interface.name) == 0 && !self->shm_) {
      self->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !self->seat_) {
      self->seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
      // Added in the same callback that binds the seat, before its first event can be dispatched
      // and lost.
      wl_seat_add_listener(self->seat_, &kSeat, self);
    }
    (void)version;
  }
  static void GlobalRemoved(void*, wl_registry*, uint32_t) {}
  static void Capabilities(void* data, wl_seat*, uint32_t capabilities) {
    // The compositor sends this again when devices come or go, so the flag can also turn false
    // later.
    static_cast<WaylandConnection*>(data)->has_keyboard_ =
        (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  }
  static void SeatName(void*, wl_seat*, const char*) {}

  static constexpr wl_registry_listener kRegistry{Global, GlobalRemoved};
  static constexpr wl_seat_listener kSeat{Capabilities, SeatName};
};

// SDL lends its connection only through a window; a hidden one never
// reaches the compositor's screen, and shows the scale SDL gives windows.
WaylandConnection::WaylandConnection(const std::string& program) {
  const std::unique_ptr<SDL_Window, WindowDestroyer> probe(SDL_CreateWindow(
      "", 0, 0, kProbeSide, kProbeSide, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI));
  SDL_SysWMinfo info;
  // SDL fills in the info only if the caller has first stated the version it was built with.
  SDL_VERSION(&info.version);
  if (!probe || !SDL_GetWindowWMInfo(probe.get(), &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND)
    throw Exception(program + ": cannot open a display: " + SDL_GetError());
  int pixels = kProbeSide;
  SDL_GetWindowSizeInPixels(probe.get(), &pixels, nullptr);
  // If the 8-unit probe is 16 pixels wide, the scale is 2; a fractional 12 rounds down to 1.
  pixel_scale_ = std::max(1, pixels / kProbeSide);

  display_ = info.info.wl.display;
  queue_ = wl_display_create_queue(display_);
  // Setting the queue on a wrapper leaves SDL's own display object on its queue, while the
  // registry and all that is bound from it inherit ours.
  wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
  registry_ = wl_display_get_registry(wrapper_);
  wl_registry_add_listener(registry_, &Listeners::kRegistry, this);
  // The globals come with the first answer, the seat's capabilities with
  // the second.
  RoundTrip();
  RoundTrip();
  if (!shm_) throw Exception(program + ": cannot open a display: the compositor offers no shared memory");
}

WaylandConnection::~WaylandConnection() {
  // Objects go before the queue they are attached to, which has to outlive them.
  if (seat_) wl_seat_destroy(seat_);
  if (shm_) wl_shm_destroy(shm_);
  if (registry_) wl_registry_destroy(registry_);
  if (wrapper_) wl_proxy_wrapper_destroy(wrapper_);
  if (queue_) wl_event_queue_destroy(queue_);
}

bool WaylandConnection::Lost() const { return wl_display_get_error(display_) != 0; }

void WaylandConnection::TakeNews() {
  // Preparing to read fails while events are still queued, so those are handled first until the
  // queue is empty.
  while (wl_display_prepare_read_queue(display_, queue_) != 0) {
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return;
  }
  wl_display_flush(display_);
  pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
  // A zero timeout means no waiting. Each successful prepare must end in a read or a cancel, or
  // other readers of the connection would be held up.
  if (poll(&connection, 1, 0) > 0)
    wl_display_read_events(display_);
  else
    wl_display_cancel_read(display_);
  // Reading only sorts events into their queues; the listeners run here, and what belongs to SDL
  // waits for SDL's dispatch.
  wl_display_dispatch_queue_pending(display_, queue_);
}

bool WaylandConnection::RoundTrip() { return wl_display_roundtrip_queue(display_, queue_) >= 0; }

void WaylandConnection::Flush() { wl_display_flush(display_); }

wl_surface* WaylandSurfaceOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
  return info.info.wl.surface;
}

}  // namespace harbor
