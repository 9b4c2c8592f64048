#include "harbor/display/wayland/WaylandWindow.h"

#include <algorithm>

#include "fractional-scale-v1-client-protocol.h"
#include "harbor/display/wayland/BoxFrameToplevel.h"
#include "harbor/display/wayland/LibdecorToplevel.h"
#include "harbor/display/wayland/WaylandConnection.h"
#include "harbor/display/wayland/XdgToplevel.h"
#include "harbor/graphics/RectMerge.h"
#include "viewporter-client-protocol.h"

namespace harbor {

namespace {

// wp_fractional_scale_v1.preferred_scale is the scale times this.
constexpr double kFractionalDenominator = 120.0;

}  // namespace

// Each listener is named after its interface and event, as the protocol
// names them.
struct WaylandWindow::Listeners {
  static WaylandWindow& Of(void* data) { return *static_cast<WaylandWindow*>(data); }

  static void wl_surface_enter(void* data, wl_surface*, wl_output* output) {
    WaylandWindow& self = Of(data);
    self.outputs_.push_back(output);
    self.entered_ = true;
    self.ScaleFromOutputs();
  }
  static void wl_surface_leave(void* data, wl_surface*, wl_output* output) {
    WaylandWindow& self = Of(data);
    std::erase(self.outputs_, output);
    self.ScaleFromOutputs();
  }
  static void wl_callback_done(void* data, wl_callback*, std::uint32_t) { Of(data).FrameDone(); }
  static void wp_fractional_scale_v1_preferred_scale(void* data, wp_fractional_scale_v1*,
                                                     std::uint32_t scale) {
    Of(data).Rescale(PixelScale(scale / kFractionalDenominator));
  }

  static constexpr wl_surface_listener kSurface{wl_surface_enter, wl_surface_leave};
  static constexpr wl_callback_listener kFrame{wl_callback_done};
  static constexpr wp_fractional_scale_v1_listener kFractional{
      wp_fractional_scale_v1_preferred_scale};
};

WaylandWindow::WaylandWindow(WaylandConnection& connection, WindowHost& host, WindowHandle handle,
                             const WindowParams& params, const std::string& app_id,
                             LibdecorContext* frames)
    : connection_(connection),
      host_(host),
      handle_(handle),
      app_id_(app_id),
      caption_(params.Caption),
      frames_(frames),
      surface_(wl_compositor_create_surface(connection.Compositor())),
      sizing_(handle, params),
      pool_(connection.Shm()),
      presenter_(static_cast<SurfaceCalls&>(*this), pool_),
      scale_(connection.LargestScale()) {
  wl_surface_add_listener(surface_, &Listeners::kSurface, this);
  if (wp_fractional_scale_manager_v1* fractional = connection.FractionalScales()) {
    viewport_ = wp_viewporter_get_viewport(connection.Viewporter(), surface_);
    fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(fractional, surface_);
    wp_fractional_scale_v1_add_listener(fractional_, &Listeners::kFractional, this);
  }
  MakeRole();
  presenter_.OnOwedFree = [this] { host_.Post(DisplayEvent::For(EventKind::Exposed, handle_)); };
}

WaylandWindow::~WaylandWindow() {
  if (frame_callback_) wl_callback_destroy(frame_callback_);
  role_.reset();
  if (fractional_) wp_fractional_scale_v1_destroy(fractional_);
  if (viewport_) wp_viewport_destroy(viewport_);
  wl_surface_destroy(surface_);
}

// A box of fixed size whose frame is the window's own gets a frame of ours
// with its close button alone (BoxFrame).
void WaylandWindow::MakeRole() {
  Toplevel::Listener& listener = *this;
  if (frames_ && sizing_.Fixed() && connection_.Subcompositor())
    role_ = std::make_unique<BoxFrameToplevel>(connection_, surface_, app_id_, listener);
  else if (frames_)
    role_ = std::make_unique<LibdecorToplevel>(*frames_, surface_, app_id_, listener);
  else
    role_ = std::make_unique<XdgToplevel>(connection_.Shell(), connection_.Decorations(),
                                          surface_, app_id_, listener);
  role_->SetScale(scale_);
  role_->SetTitle(caption_);
  if (sizing_.Fixed()) role_->SetFixedSize(sizing_.Content());
}

// A window already on the screen asks the compositor for the new state; one
// that is not is mapped, maximised first where asked, as the compositor
// then configures it at once in that state. An icon can be asked for only
// of a window the compositor knows.
void WaylandWindow::Show(ShowState state) {
  if (showing_) {
    if (state == ShowState::Minimized)
      role_->SetMinimized();
    else
      role_->SetMaximized(state == ShowState::Maximized);
    return;
  }
  showing_ = true;
  minimize_when_configured_ = state == ShowState::Minimized;
  if (state == ShowState::Maximized) role_->SetMaximized(true);
  role_->Map();
}

void WaylandWindow::Hide() {
  if (!showing_) return;
  showing_ = false;
  Unmap();
}

// A surface without a buffer is unmapped; showing it again starts from the
// first configure, and a frame asked for of it may never come.
void WaylandWindow::Unmap() {
  if (attached_) {
    wl_surface_attach(surface_, nullptr, 0, 0);
    wl_surface_commit(surface_);
    attached_ = false;
  }
  if (frame_callback_) wl_callback_destroy(frame_callback_);
  frame_callback_ = nullptr;
  presenter_.Unmapped();
  if (sizing_.Unmapped()) host_.Post(DisplayEvent::For(EventKind::Deactivated, handle_));
}

void WaylandWindow::SetCaption(const std::string& caption) {
  caption_ = caption;
  role_->SetTitle(caption);
}

// xdg-shell gives a surface a new toplevel only once the old one is gone
// and the surface holds no buffer.
void WaylandWindow::Reframe(LibdecorContext& frames) {
  role_.reset();
  Unmap();
  frames_ = &frames;
  MakeRole();
  if (showing_) role_->Map();
}

void WaylandWindow::Configured(const Toplevel::Configure& configure) {
  const TSize before = sizing_.Record().Client;
  const ToplevelSizing::Answer answer = sizing_.Configure(*role_, configure);
  // Pixels of the old size must not answer the new one.
  if (sizing_.Record().Client != before) presenter_.Forget();
  for (const DisplayEvent& event : answer.Events) host_.Post(event);
  if (answer.First && minimize_when_configured_) role_->SetMinimized();
  if (answer.First) minimize_when_configured_ = false;
  if (answer.CommitAlone) wl_surface_commit(surface_);
}

void WaylandWindow::CloseRequested() {
  host_.Post(DisplayEvent::For(EventKind::CloseRequested, handle_));
}

// Nothing may be attached before the compositor has first configured the
// window, and a picture of another size or scale than the window's now is
// no answer to it: the layer presents anew once it hears of the change.
void WaylandWindow::Present(const TBitmap& client, std::span<const TRect> changed) {
  if (!showing_ || !sizing_.Configured()) return;
  if (TSize{client.Width(), client.Height()} != scale_.Device(ClientSize())) return;
  const std::vector<TRect> rects = MergedWithin(changed, client.BoundsRect());
  if (!rects.empty()) presenter_.Present(client, rects, scale_);
}

// The buffer scale and the viewport's destination hold from commit to
// commit: each is sent only as it changes, as every request costs a
// closure of libwayland's to marshal.
void WaylandWindow::Attach(ShmBuffer& buffer) {
  wl_surface_attach(surface_, static_cast<WaylandShmBuffer&>(buffer).Proxy(), 0, 0);
  attached_ = true;
  if (viewport_) {
    const TSize units = ClientSize();
    if (units != shown_units_) wp_viewport_set_destination(viewport_, units.Width, units.Height);
    shown_units_ = units;
  } else {
    const int scale = std::max(1, buffer.Scale().Whole());
    if (scale != buffer_scale_) wl_surface_set_buffer_scale(surface_, scale);
    buffer_scale_ = scale;
  }
}

void WaylandWindow::Damage(const TRect& pixels) {
  wl_surface_damage_buffer(surface_, pixels.Left, pixels.Top, pixels.Width(), pixels.Height());
}

void WaylandWindow::RequestFrame() {
  if (frame_callback_) wl_callback_destroy(frame_callback_);
  frame_callback_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_callback_, &Listeners::kFrame, this);
}

void WaylandWindow::FrameDone() {
  wl_callback_destroy(frame_callback_);
  frame_callback_ = nullptr;
  presenter_.FrameDone();
}

void WaylandWindow::Rescale(const PixelScale& scale) {
  if (scale == scale_) return;
  scale_ = scale;
  role_->SetScale(scale);
  host_.Post(DisplayEvent::For(EventKind::Rescaled, handle_));
}

// Without fractional scales, a surface is drawn for the densest output it
// is on; one on none (hidden, or not yet shown) keeps its scale, or the
// best guess until it first enters one.
void WaylandWindow::ScaleFromOutputs() {
  if (fractional_) return;
  if (!entered_) {
    Rescale(PixelScale(connection_.LargestScale()));
    return;
  }
  int scale = 0;
  for (wl_output* output : outputs_) scale = std::max(scale, connection_.ScaleOf(output));
  if (scale > 0) Rescale(PixelScale(scale));
}

void WaylandWindow::OutputsChanged() {
  std::erase_if(outputs_, [&](wl_output* output) { return connection_.ScaleOf(output) == 0; });
  ScaleFromOutputs();
}

}  // namespace harbor
