/*
 * Runs an xdg_toplevel whose title bar is a subsurface painted by BoxFrame. A configure arrives in
 * two parts: the toplevel's event leaves the active state pending, then the surface's event holds
 * the serial and calls the listener, whose Commit acknowledges it, takes the size and state and
 * repaints the bar if they changed. A repaint outside Commit, for a title or a scale, asks the
 * listener for a commit of the content's surface, without which the new bar would not show.
 */
#include "harbor/display/wayland/BoxFrameToplevel.h"

#include <algorithm>
#include <cmath>

#include "harbor/display/wayland/WaylandConnection.h"
#include "xdg-shell-client-protocol.h"

namespace harbor {

// Each listener is named after its interface and event, as the protocol
// names them.
struct BoxFrameToplevel::Listeners {
  static BoxFrameToplevel& Of(void* data) { return *static_cast<BoxFrameToplevel*>(data); }

  // The size asked for is no matter: the window keeps its own.
  static void xdg_toplevel_configure(void* data, xdg_toplevel*, std::int32_t, std::int32_t,
                                     wl_array* states) {
    BoxFrameToplevel& self = Of(data);
    // Each configure carries the full list of states, so a window that is no longer active is
    // known only by the state's absence.
    self.pending_active_ = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
      if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) self.pending_active_ = true;
  }
  static void xdg_toplevel_close(void* data, xdg_toplevel*) { Of(data).listener_.CloseRequested(); }
  // Bound at version 1, the shell sends neither.
  static void xdg_toplevel_configure_bounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
  static void xdg_toplevel_wm_capabilities(void*, xdg_toplevel*, wl_array*) {}
  static void xdg_surface_configure(void* data, xdg_surface*, std::uint32_t serial) {
    BoxFrameToplevel& self = Of(data);
    // Set only while the listener runs, for its Commit to acknowledge; cleared afterwards, so that
    // a later Commit of the window's own accord cannot answer with an old serial.
    self.unanswered_ = serial;
    self.listener_.Configured({.Content = {}, .Activated = self.pending_active_});
    self.unanswered_.reset();
  }

  static constexpr xdg_toplevel_listener kToplevel{xdg_toplevel_configure, xdg_toplevel_close,
                                                   xdg_toplevel_configure_bounds,
                                                   xdg_toplevel_wm_capabilities};
  static constexpr xdg_surface_listener kSurface{xdg_surface_configure};
};

// The bar's subsurface is synchronised, as subsurfaces start: a new bar
// shows with the content's next commit, in the same frame.
BoxFrameToplevel::BoxFrameToplevel(WaylandConnection& connection, wl_surface* surface,
                                   const std::string& app_id, Listener& listener)
    : connection_(connection), surface_(surface), listener_(listener) {
  xdg_surface_ = xdg_wm_base_get_xdg_surface(connection.Shell(), surface);
  xdg_surface_add_listener(xdg_surface_, &Listeners::kSurface, this);
  toplevel_ = xdg_surface_get_toplevel(xdg_surface_);
  xdg_toplevel_add_listener(toplevel_, &Listeners::kToplevel, this);
  xdg_toplevel_set_app_id(toplevel_, app_id.c_str());
  bar_surface_ = wl_compositor_create_surface(connection.Compositor());
  bar_ = wl_subcompositor_get_subsurface(connection.Subcompositor(), bar_surface_, surface);
  wl_subsurface_set_position(bar_, 0, -BoxFrame::kTitleHeight);
}

BoxFrameToplevel::~BoxFrameToplevel() {
  // Role objects go before what they were made from: the subsurface before its surface, the
  // toplevel before its xdg_surface, as the protocols want. The content's surface is not destroyed
  // here.
  wl_subsurface_destroy(bar_);
  wl_surface_destroy(bar_surface_);
  xdg_toplevel_destroy(toplevel_);
  xdg_surface_destroy(xdg_surface_);
}

void BoxFrameToplevel::SetTitle(const std::string& title) {
  title_ = title;
  xdg_toplevel_set_title(toplevel_, title.c_str());
  // Before the first Commit the width is 0 and there is no bar to paint; the title is kept and
  // drawn with that Commit.
  if (content_.Width > 0) {
    PaintBar();
    listener_.CommitNeeded();
  }
}

void BoxFrameToplevel::SetParent(Toplevel& parent) {
  xdg_toplevel_set_parent(toplevel_, parent.ShellToplevel());
}

// The compositor's sizes are the window's geometry: the bar with the
// content.
void BoxFrameToplevel::SetFixedSize(TSize content) {
  // Content of 300 x 100 gives 300 x 124 as both least and greatest size, which leaves nothing to
  // resize.
  const int height = content.Height + BoxFrame::kTitleHeight;
  xdg_toplevel_set_min_size(toplevel_, content.Width, height);
  xdg_toplevel_set_max_size(toplevel_, content.Width, height);
}

void BoxFrameToplevel::Map() { wl_surface_commit(surface_); }

void BoxFrameToplevel::Commit(TSize content) {
  if (unanswered_) xdg_surface_ack_configure(xdg_surface_, *unanswered_);
  unanswered_.reset();
  // Compared before the members are overwritten. The missing buffer counts as a change, so the
  // first Commit paints even where size and state match the initial ones.
  const bool changed = content != content_ || pending_active_ != active_ || !bar_buffer_;
  content_ = content;
  active_ = pending_active_;
  xdg_surface_set_window_geometry(xdg_surface_, 0, -BoxFrame::kTitleHeight, content.Width,
                                  content.Height + BoxFrame::kTitleHeight);
  // Painted last, since PaintBar reads the size and state just stored. No CommitNeeded here: the
  // caller's own commit of the surface follows.
  if (changed) PaintBar();
}

void BoxFrameToplevel::SetScale(const PixelScale& scale) {
  // A surface's buffer scale is a whole number, so 1.25 is drawn at 2 and the compositor shrinks
  // it. Going from 1.25 to 1.5 therefore repaints nothing.
  const int whole = std::max(1, int(std::ceil(scale.Factor())));
  if (whole == scale_) return;
  scale_ = whole;
  if (bar_buffer_) {
    PaintBar();
    listener_.CommitNeeded();
  }
}

void BoxFrameToplevel::PaintBar() {
  TBitmap bar;
  // With a whole scale the bitmap's sides are multiples of it, as the buffer scale set below
  // requires: 400 units at scale 2 give 800 x 48 pixels.
  frame_.Paint(bar, content_.Width, PixelScale(scale_), title_, active_);
  last_bar_buffer_ = std::move(bar_buffer_);
  bar_buffer_ = std::make_unique<WaylandShmBuffer>(connection_.Shm(),
                                                   TSize{bar.Width(), bar.Height()});
  // Opaque, as the window's own pixels go (SurfacePresenter).
  for (int y = 0; y < bar.Height(); ++y)
    for (int x = 0; x < bar.Width(); ++x) bar_buffer_->Row(y)[x] = bar.ScanLine(y)[x] | 0xFF000000;
  wl_surface_attach(bar_surface_, bar_buffer_->Proxy(), 0, 0);
  wl_surface_set_buffer_scale(bar_surface_, scale_);
  wl_surface_damage_buffer(bar_surface_, 0, 0, bar.Width(), bar.Height());
  wl_surface_commit(bar_surface_);
}

void BoxFrameToplevel::FramePressed(TPoint place, std::uint32_t serial) {
  // The place is in the bar's own units, from its top left corner, not the content's. Elsewhere on
  // the bar the compositor takes over the move, which needs the seat and the serial of the press;
  // without a seat the press does nothing.
  if (BoxFrame::At(content_.Width, place) == BoxFrame::Region::CloseButton)
    listener_.CloseRequested();
  else if (connection_.Seat())
    xdg_toplevel_move(toplevel_, connection_.Seat(), serial);
}

}  // namespace harbor
