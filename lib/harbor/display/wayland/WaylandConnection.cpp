/*
 * Opens the connection to the compositor, binds the globals and keeps what the outputs and the
 * seat say of themselves. The constructor makes two round trips, during which the registry
 * listener binds what is offered and the new proxies get their first events. Later events reach
 * the same listeners through the dispatching methods, which update the stored state first and then
 * call OnSeatChanged or OnOutputsChanged where one is set. Release undoes it all, for the
 * destructor as for a constructor that fails.
 */
#include "harbor/display/wayland/WaylandConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "fractional-scale-v1-client-protocol.h"
#include "harbor/core/Exceptions.h"
#include "viewporter-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace harbor {

namespace {

// The versions we speak: a compositor's higher ones add nothing we use.
// wl_compositor 4 takes damage in buffer pixels and a buffer scale;
// wl_seat 5 frames the pointer's events and counts the wheel's notches.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kSeatVersion = 5;
// wl_output 2 tells the scale; 4 its name, unused.
constexpr std::uint32_t kOutputVersion = 2;

// Binds at the lower of the two versions, since asking for more than is offered is a protocol
// error: offered 3 and wanted 4 gives 3. The interface passed must be the one of T, as the cast
// cannot check it.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

bool Named(const char* interface, const wl_interface& known) {
  return std::strcmp(interface, known.name) == 0;
}

// libwayland's own log tells on stderr, beside our one line, what that
// line says already: that XDG_RUNTIME_DIR is missing, or the protocol
// error that ended the connection (which wl_display_get_protocol_error
// gives). A client's log handler is libwayland's one switch for it.
void Unlogged(const char*, va_list) {}

// Why wl_display_connect failed: libwayland looks for a relative name in
// XDG_RUNTIME_DIR, and says only in its log that it has none.
std::string ConnectFailure(const std::string& name, int error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string prefix = "cannot connect to " + name + ": ";
  // A name that starts with a slash needs no directory, so the system's error explains its
  // failure. For a relative one such as wayland-0 the directory is looked at first, and an empty
  // variable is told as one not set.
  if (!name.starts_with('/') && (!runtime || runtime[0] != '/'))
    return prefix + (runtime && runtime[0] ? "XDG_RUNTIME_DIR is not an absolute path"
                                           : "XDG_RUNTIME_DIR is not set");
  return prefix + std::strerror(error);
}

}  // namespace

// Each listener is named after its interface and event, as the protocol
// names them.
struct WaylandConnection::Listeners {
  // The listeners are registered with the connection itself as their data, which this cast relies
  // on.
  static WaylandConnection& Of(void* data) { return *static_cast<WaylandConnection*>(data); }

  // Keeps the first global of each kind: a second seat, say, matches no branch and is passed over.
  // Outputs are the exception, gathered in a list. The proxies bound here get their own listeners
  // at once, before their first events can be dispatched.
  static void wl_registry_global(void* data, wl_registry* registry, std::uint32_t name,
                                 const char* interface, std::uint32_t version) {
    WaylandConnection& self = Of(data);
    if (Named(interface, wl_compositor_interface) && !self.compositor_) {
      // Version 3 brought wl_surface.set_buffer_scale. An older compositor leaves compositor_
      // null, which the constructor then reports.
      if (version >= 3)
        self.compositor_ = Bind<wl_compositor>(registry, name, wl_compositor_interface, version,
                                               kCompositorVersion);
    } else if (Named(interface, wl_subcompositor_interface) && !self.subcompositor_) {
      self.subcompositor_ =
          Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, version, 1);
    } else if (Named(interface, wl_shm_interface) && !self.shm_) {
      self.shm_ = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
    } else if (Named(interface, xdg_wm_base_interface) && !self.shell_) {
      self.shell_ = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 1);
      xdg_wm_base_add_listener(self.shell_, &kShell, &self);
    } else if (Named(interface, zxdg_decoration_manager_v1_interface) && !self.decorations_) {
      self.decorations_ = Bind<zxdg_decoration_manager_v1>(
          registry, name, zxdg_decoration_manager_v1_interface, version, 1);
    } else if (Named(interface, wp_viewporter_interface) && !self.viewporter_) {
      self.viewporter_ = Bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1);
    } else if (Named(interface, wp_fractional_scale_manager_v1_interface) &&
               !self.fractional_scales_) {
      self.fractional_scales_ = Bind<wp_fractional_scale_manager_v1>(
          registry, name, wp_fractional_scale_manager_v1_interface, version, 1);
    } else if (Named(interface, wl_seat_interface) && !self.seat_) {
      self.seat_ = Bind<wl_seat>(registry, name, wl_seat_interface, version, kSeatVersion);
      wl_seat_add_listener(self.seat_, &kSeat, &self);
    } else if (Named(interface, wl_output_interface) && version >= 2) {
      // An output of version 1 is left out, as it sends neither scale nor done.
      Output& output = self.outputs_.emplace_back();
      output.Name = name;
      output.Proxy = Bind<wl_output>(registry, name, wl_output_interface, version, kOutputVersion);
      // The listener is given the connection and not the Output, whose address changes when the
      // vector grows; OutputOf finds the entry again by its proxy.
      wl_output_add_listener(output.Proxy, &kOutput, &self);
    }
  }
  static void wl_registry_global_remove(void* data, wl_registry*, std::uint32_t name) {
    WaylandConnection& self = Of(data);
    // The removal of any global arrives here, by number alone, so a shorter list is what tells
    // that it was an output. The entry is gone before OnOutputsChanged runs, and LargestScale no
    // longer counts it there.
    const std::size_t before = self.outputs_.size();
    std::erase_if(self.outputs_, [&](Output& output) {
      if (output.Name != name) return false;
      wl_output_destroy(output.Proxy);
      return true;
    });
    if (self.outputs_.size() != before && self.OnOutputsChanged) self.OnOutputsChanged();
  }
  // The compositor's check that the program is alive, answered at once:
  // the program answers it between ticks, as it sleeps.
  static void xdg_wm_base_ping(void*, xdg_wm_base* shell, std::uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
  }

  static void wl_seat_capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    WaylandConnection& self = Of(data);
    // Stored before the callback is told, and kept where none is set yet: capabilities that come
    // during the constructor's round trips are read later from SeatCapabilities.
    self.seat_capabilities_ = capabilities;
    if (self.OnSeatChanged) self.OnSeatChanged(capabilities);
  }
  static void wl_seat_name(void*, wl_seat*, const char*) {}

  static Output* OutputOf(void* data, wl_output* proxy) {
    for (Output& output : Of(data).outputs_)
      if (output.Proxy == proxy) return &output;
    return nullptr;
  }
  static void wl_output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t,
                                 std::int32_t, std::int32_t, const char*, const char*,
                                 std::int32_t) {}
  static void wl_output_mode(void* data, wl_output* proxy, std::uint32_t flags, std::int32_t width,
                             std::int32_t height, std::int32_t) {
    // An output may also list modes it is not using, and their sizes must not replace the current
    // one.
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    if (Output* output = OutputOf(data, proxy)) {
      output->Width = width;
      output->Height = height;
    }
  }
  // The output's properties hold from wl_output.done on.
  static void wl_output_done(void* data, wl_output* proxy) {
    Output* output = OutputOf(data, proxy);
    // A done that follows some other change, such as a new mode, leaves the scale as it was and
    // tells nobody.
    if (!output || output->Scale == output->PendingScale) return;
    output->Scale = output->PendingScale;
    if (Of(data).OnOutputsChanged) Of(data).OnOutputsChanged();
  }
  static void wl_output_scale(void* data, wl_output* proxy, std::int32_t factor) {
    // Held to at least 1, as OutputSize divides by the scale.
    if (Output* output = OutputOf(data, proxy)) output->PendingScale = std::max(1, factor);
  }
  static void wl_output_name(void*, wl_output*, const char*) {}
  static void wl_output_description(void*, wl_output*, const char*) {}

  static constexpr wl_registry_listener kRegistry{wl_registry_global, wl_registry_global_remove};
  static constexpr xdg_wm_base_listener kShell{xdg_wm_base_ping};
  static constexpr wl_seat_listener kSeat{wl_seat_capabilities, wl_seat_name};
  static constexpr wl_output_listener kOutput{wl_output_geometry, wl_output_mode,
                                              wl_output_done,     wl_output_scale,
                                              wl_output_name,     wl_output_description};
};

WaylandConnection::WaylandConnection(const std::string& program) {
  const char* set = std::getenv("WAYLAND_DISPLAY");
  // This name serves the messages alone: given null, wl_display_connect reads the environment
  // itself.
  const std::string name = set && set[0] ? set : "wayland-0";
  const auto cannot = [&](const std::string& reason) {
    return Exception(program + ": cannot open a display: " + reason);
  };
  // Set before connecting, because a missing XDG_RUNTIME_DIR is logged within the connect call.
  wl_log_set_handler_client(Unlogged);
  display_ = wl_display_connect(nullptr);
  if (!display_) throw cannot(ConnectFailure(name, errno));
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &Listeners::kRegistry, this);
  // The globals come with the first answer, the outputs' scales with the
  // second.
  if (!RoundTrip() || !RoundTrip()) {
    // The reason is read before Release, which closes the display it is asked of. Release is
    // called by hand because a constructor that throws does not run the destructor.
    const std::string reason = LossReason();
    Release();
    throw cannot("the connection to " + name + " was lost: " + reason);
  }
  // No window can be made without these three; the other globals may stay null. The 3 is the least
  // version the registry listener accepts.
  const char* missing = !compositor_ ? "wl_compositor 3"
                        : !shm_      ? "wl_shm"
                        : !shell_    ? "xdg_wm_base"
                                     : nullptr;
  if (missing) {
    Release();
    throw cannot(std::string("the compositor offers no ") + missing);
  }
}

WaylandConnection::~WaylandConnection() {
  Release();
}

// Any pointer may still be null here, as the constructor can fail before the globals have come.
// Proxies go before the display, whose connection their destroy requests are sent on. The pointers
// are cleared so that a second call finds nothing to do.
void WaylandConnection::Release() {
  for (Output& output : outputs_) wl_output_destroy(output.Proxy);
  outputs_.clear();
  if (seat_) wl_seat_destroy(seat_);
  if (fractional_scales_) wp_fractional_scale_manager_v1_destroy(fractional_scales_);
  if (viewporter_) wp_viewporter_destroy(viewporter_);
  if (decorations_) zxdg_decoration_manager_v1_destroy(decorations_);
  if (shell_) xdg_wm_base_destroy(shell_);
  if (shm_) wl_shm_destroy(shm_);
  if (subcompositor_) wl_subcompositor_destroy(subcompositor_);
  if (compositor_) wl_compositor_destroy(compositor_);
  if (registry_) wl_registry_destroy(registry_);
  seat_ = nullptr;
  fractional_scales_ = nullptr;
  viewporter_ = nullptr;
  decorations_ = nullptr;
  shell_ = nullptr;
  shm_ = nullptr;
  subcompositor_ = nullptr;
  compositor_ = nullptr;
  registry_ = nullptr;
  if (display_) {
    // The destroy requests above are only queued until they are flushed.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
  display_ = nullptr;
}

std::string WaylandConnection::LossReason() const {
  const int error = wl_display_get_error(display_);
  if (error == EPROTO) {
    // The interface can stay null, and the object is then named without it. Code 3 on object 12 of
    // xdg_surface reads "protocol error 3 on xdg_surface@12".
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display_, &interface, &id);
    return "the compositor ended it for protocol error " + std::to_string(code) + " on " +
           (interface ? interface->name : "an object") + "@" + std::to_string(id);
  }
  // The compositor went away (libwayland reads its end as EPIPE), or it
  // cut us off.
  if (error == 0 || error == EPIPE || error == ECONNRESET)
    return "the compositor closed the connection";
  return std::strerror(error);
}

int WaylandConnection::ScaleOf(wl_output* proxy) const {
  for (const Output& output : outputs_)
    if (output.Proxy == proxy) return output.Scale;
  return 0;
}

int WaylandConnection::LargestScale() const {
  // Starting from 1 gives a usable scale even with no outputs.
  int scale = 1;
  for (const Output& output : outputs_) scale = std::max(scale, output.Scale);
  return scale;
}

std::pair<int, int> WaylandConnection::OutputSize() const {
  std::pair<int, int> largest{0, 0};
  for (const Output& output : outputs_) {
    // Compared in units and not in pixels: 3840x2160 at scale 2 counts as 1920x1080 and loses to
    // 2560x1440 at scale 1. An output whose mode has not come counts as 0x0 and is not chosen over
    // another; of two equal ones the first stays.
    const std::pair<int, int> units{output.Width / output.Scale, output.Height / output.Scale};
    if (units.first * units.second > largest.first * largest.second) largest = units;
  }
  return largest;
}

bool WaylandConnection::DispatchRead() {
  return wl_display_dispatch_pending(display_) >= 0;
}

// libwayland reads its socket without waiting, and takes finding nothing
// there as no news: one system call, with no poll to ask first.
bool WaylandConnection::DispatchWaiting() {
  // libwayland refuses to prepare a read while events are still queued, so those are handled
  // first. Once it agrees, the read must be carried out or cancelled, which wl_display_read_events
  // below does.
  while (wl_display_prepare_read(display_) != 0)
    if (wl_display_dispatch_pending(display_) < 0) return false;
  wl_display_flush(display_);
  // Reading only queues the events; DispatchRead then runs their listeners.
  return wl_display_read_events(display_) >= 0 && DispatchRead();
}

bool WaylandConnection::RoundTrip() {
  // Listeners run inside this call, so OnSeatChanged and OnOutputsChanged may be called before it
  // returns.
  return wl_display_roundtrip(display_) >= 0;
}

void WaylandConnection::Flush() {
  wl_display_flush(display_);
}

}  // namespace harbor
