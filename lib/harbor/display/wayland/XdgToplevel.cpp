/*
 * Turns the xdg-shell and xdg-decoration protocols into calls on a Listener, and a window's wishes
 * into requests. The constructor hooks the static callbacks up with this as their data, so events
 * reach the object through Of. Sizes and states gather in pending_ until xdg_surface.configure
 * hands them over. A Commit made by the listener during that call acknowledges the serial. After
 * Map the compositor sends its first configure; once replaced_ is set, configures are neither
 * passed on nor acknowledged.
 */
#include "harbor/display/wayland/XdgToplevel.h"

#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace harbor {

// Each listener is named after its interface and event, as the protocol
// names them.
struct XdgToplevel::Listeners {
  static XdgToplevel& Of(void* data) { return *static_cast<XdgToplevel*>(data); }

  // xdg_toplevel.configure comes first, and xdg_surface.configure closes
  // the set of changes it belongs to.
  static void xdg_toplevel_configure(void* data, xdg_toplevel*, std::int32_t width,
                                     std::int32_t height, wl_array* states) {
    Configure& pending = Of(data).pending_;
    // Zero means the compositor leaves that side to the window. Both sides must be given to count:
    // 800 by 0 becomes 0 by 0, never a half-set size.
    const bool sized = width > 0 && height > 0;
    // A fresh value, not an update: a state missing from this event must not linger from the one
    // before.
    pending = {.Content = {sized ? width : 0, sized ? height : 0}};
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    // The array's size is in bytes, so 8 bytes hold two states.
    for (std::size_t i = 0; i < states->size / sizeof *state; ++i) {
      if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) pending.Activated = true;
      if (state[i] == XDG_TOPLEVEL_STATE_MAXIMIZED) pending.Maximized = true;
    }
  }
  static void xdg_toplevel_close(void* data, xdg_toplevel*) { Of(data).listener_.CloseRequested(); }
  // Bound at version 1, the shell sends neither.
  static void xdg_toplevel_configure_bounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
  static void xdg_toplevel_wm_capabilities(void*, xdg_toplevel*, wl_array*) {}
  static void xdg_surface_configure(void* data, xdg_surface*, std::uint32_t serial) {
    XdgToplevel& self = Of(data);
    if (self.replaced_) return;
    // Set before the call so that a Commit within Configured finds the serial, and forgotten when
    // the call returns. The listener must not destroy this toplevel meanwhile, as self is used
    // afterwards.
    self.unanswered_ = serial;
    self.listener_.Configured(self.pending_);
    self.unanswered_.reset();
  }
  // The mode comes before the configure it belongs to: a window left to
  // draw its own frame is given a toplevel that does, before it shows.
  static void zxdg_toplevel_decoration_v1_configure(void* data, zxdg_toplevel_decoration_v1*,
                                                    std::uint32_t mode) {
    XdgToplevel& self = Of(data);
    if (mode != ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE || self.replaced_) return;
    // Set before the listener hears, so that it is told only once however often the mode is
    // repeated.
    self.replaced_ = true;
    self.listener_.OwnFrameWanted();
  }

  // The entries follow the protocol's event order. libwayland keeps the pointer rather than a
  // copy, so the tables need static storage.
  static constexpr xdg_toplevel_listener kToplevel{xdg_toplevel_configure, xdg_toplevel_close,
                                                   xdg_toplevel_configure_bounds,
                                                   xdg_toplevel_wm_capabilities};
  static constexpr xdg_surface_listener kSurface{xdg_surface_configure};
  static constexpr zxdg_toplevel_decoration_v1_listener kDecoration{
      zxdg_toplevel_decoration_v1_configure};
};

XdgToplevel::XdgToplevel(xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations,
                         wl_surface* surface, const std::string& app_id, Listener& listener)
    : surface_(surface), listener_(listener) {
  xdg_surface_ = xdg_wm_base_get_xdg_surface(shell, surface);
  xdg_surface_add_listener(xdg_surface_, &Listeners::kSurface, this);
  toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
  xdg_toplevel_add_listener(toplevel_, &Listeners::kToplevel, this);
  xdg_toplevel_set_app_id(toplevel_, app_id.c_str());
  // Without a decoration manager decoration_ stays null, and OwnFrameWanted is never called.
  if (decorations) {
    decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(decorations, toplevel_);
    zxdg_toplevel_decoration_v1_add_listener(decoration_, &Listeners::kDecoration, this);
    zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
}

// xdg-shell demands this order: the decoration before its toplevel, the toplevel before its
// xdg_surface. The wl_surface is not destroyed here.
XdgToplevel::~XdgToplevel() {
  if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdg_surface_);
}

void XdgToplevel::SetTitle(const std::string& title) {
  xdg_toplevel_set_title(toplevel_, title.c_str());
}

void XdgToplevel::SetParent(Toplevel& parent) {
  xdg_toplevel_set_parent(toplevel_, parent.ShellToplevel());
}

// Equal minimum and maximum leave the user nothing to resize. Both take effect with the surface's
// next commit.
void XdgToplevel::SetFixedSize(TSize content) {
  xdg_toplevel_set_min_size(toplevel_, content.Width, content.Height);
  xdg_toplevel_set_max_size(toplevel_, content.Width, content.Height);
}

// Only a request: the outcome comes back as a state in a later configure.
void XdgToplevel::SetMaximized(bool maximized) {
  if (maximized)
    xdg_toplevel_set_maximized(toplevel_);
  else
    xdg_toplevel_unset_maximized(toplevel_);
}

void XdgToplevel::SetMinimized() {
  xdg_toplevel_set_minimized(toplevel_);
}

// This first commit must carry no buffer: it asks for the initial configure, and a buffer may be
// attached only after that is acknowledged.
void XdgToplevel::Map() {
  wl_surface_commit(surface_);
}

// The whole surface is the window: its size is the buffer's.
void XdgToplevel::Commit(TSize) {
  // Sends the acknowledgement alone; the wl_surface commit it applies to must follow it. A second
  // call for the same configure sends nothing.
  if (unanswered_) xdg_surface_ack_configure(xdg_surface_, *unanswered_);
  unanswered_.reset();
}

}  // namespace harbor
