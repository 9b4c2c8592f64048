#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;

namespace harbor {

// One connection to the compositor named by WAYLAND_DISPLAY, and the
// globals our windows use, bound once at the start: the compositor, its
// shared memory, the window shell, the seat, the outputs, and where the
// compositor offers them its decoration manager (frames it draws), its
// viewporter and its fractional scale manager.
class WaylandConnection {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>", the
  // reason the system's, or a missing XDG_RUNTIME_DIR.
  explicit WaylandConnection(const std::string& program);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  wl_display* Display() const { return display_; }
  wl_compositor* Compositor() const { return compositor_; }
  // Null where the compositor offers no subsurfaces.
  wl_subcompositor* Subcompositor() const { return subcompositor_; }
  wl_shm* Shm() const { return shm_; }
  xdg_wm_base* Shell() const { return shell_; }
  // Null where the compositor draws no frames (no xdg-decoration).
  zxdg_decoration_manager_v1* Decorations() const { return decorations_; }
  // Null where the compositor offers no fractional scales (both are needed
  // for one).
  wp_viewporter* Viewporter() const { return viewporter_; }
  wp_fractional_scale_manager_v1* FractionalScales() const {
    return viewporter_ ? fractional_scales_ : nullptr;
  }
  // Null where the compositor has no seat.
  wl_seat* Seat() const { return seat_; }
  // What the seat has (wl_seat.capability), as it says from the moment it
  // is bound; told to OnSeatChanged as devices come and go.
  std::uint32_t SeatCapabilities() const { return seat_capabilities_; }
  std::function<void(std::uint32_t capabilities)> OnSeatChanged;

  // An output's pixels per unit of the compositor's (wl_output.scale); 0
  // for an output the connection does not know, or no longer.
  int ScaleOf(wl_output* output) const;
  // The largest scale of the outputs: the best guess for a window before
  // the compositor says which outputs it is on.
  int LargestScale() const;
  // Told when an output's scale changes (wl_output.done after
  // wl_output.scale), or an output goes.
  std::function<void()> OnOutputsChanged;
  // The size of the largest output in units; nothing before the outputs
  // have said.
  std::pair<int, int> OutputSize() const;

  // Whether the connection is gone: the compositor ended, or cut us off.
  bool Lost() const { return wl_display_get_error(display_) != 0; }
  // Why it is gone, once it is: the protocol error that ended it, with its
  // interface and code, or the system's reason.
  std::string LossReason() const;

  // Handles what the compositor has sent and is already read, without
  // reading more. False when the connection is gone.
  bool DispatchRead();
  // Reads what the compositor has sent meanwhile, without waiting, and
  // handles it. False when the connection is gone.
  bool DispatchWaiting();
  // Waits until the compositor has handled every request so far and its
  // answers are handled. False when the connection is gone.
  bool RoundTrip();
  void Flush();

 private:
  struct Output {
    wl_output* Proxy = nullptr;
    std::uint32_t Name = 0;
    int Scale = 1;
    int PendingScale = 1;  // until wl_output.done
    int Width = 0;         // in its own pixels
    int Height = 0;
  };
  struct Listeners;
  void Release();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_subcompositor* subcompositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  xdg_wm_base* shell_ = nullptr;
  zxdg_decoration_manager_v1* decorations_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  wp_fractional_scale_manager_v1* fractional_scales_ = nullptr;
  wl_seat* seat_ = nullptr;
  std::uint32_t seat_capabilities_ = 0;
  std::vector<Output> outputs_;
};

}  // namespace harbor
