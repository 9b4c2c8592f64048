#include "harbor/display/wayland/WaylandDisplay.h"

#include <algorithm>

#include "harbor/display/LostDisplay.h"
#include "harbor/display/wayland/LibdecorToplevel.h"
#include "harbor/display/wayland/WaylandBuffers.h"
#include "harbor/display/wayland/XdgToplevel.h"
#include "harbor/graphics/PixelsPerInch.h"
#include "harbor/graphics/RectMerge.h"

namespace harbor {

// A window: its surface, its role, its pixels, and what the display keeps
// of it. Sizes in the record are in output pixels, whole units of the
// compositor's each way.
class WaylandDisplay::Window final : public Toplevel::Listener {
 public:
  Window(WaylandDisplay& display, WindowHandle handle, const WindowParams& params)
      : Owner(display),
        Handle(handle),
        Record(WindowRecord::Described(params)),
        Surface(wl_compositor_create_surface(display.connection_.Compositor())),
        Buffers(display.connection_.Shm()) {
    wl_surface_set_buffer_scale(Surface, display.scale_);
    const std::string app_id = params.ClassName.empty() ? display.program_ : params.ClassName;
    if (display.libdecor_)
      Role = std::make_unique<LibdecorToplevel>(*display.libdecor_, Surface, app_id, *this);
    else
      Role = std::make_unique<XdgToplevel>(display.connection_.Shell(),
                                           display.connection_.Decorations(), Surface, app_id,
                                           *this);
    Role->SetTitle(params.Caption);
    Buffers.OnOwedFree = [this] { Owner.Post(DisplayEvent::For(EventKind::Exposed, Handle)); };
  }
  ~Window() {
    Role.reset();
    wl_surface_destroy(Surface);
  }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Configured(const Toplevel::Configure& configure) override {
    Owner.Configured(*this, configure);
  }
  void CloseRequested() override {
    Owner.Post(DisplayEvent::For(EventKind::CloseRequested, Handle));
  }
  void CommitNeeded() override { wl_surface_commit(Surface); }

  WaylandDisplay& Owner;
  WindowHandle Handle;
  WindowRecord Record;
  wl_surface* Surface;
  std::unique_ptr<Toplevel> Role;
  WaylandBuffers Buffers;
  bool Fixed = false;        // the user cannot resize it
  bool Showing = false;      // mapped, or asked to be
  bool Configured_ = false;  // configured since it was last mapped
  bool Activated = false;
  bool MinimizeWhenConfigured = false;
  TSize Floating;  // the content, in units, while neither maximised nor sized by the compositor
};

WaylandDisplay::WaylandDisplay(const std::string& program)
    : program_(program),
      connection_(program),
      wait_(wl_display_get_fd(connection_.Display())),
      scale_(connection_.Scale()),
      windows_(program) {
  if (!connection_.Decorations()) {
    libdecor_ = std::make_unique<LibdecorContext>(connection_.Display(), program);
    // libdecor binds its globals as answers come; a window's parent can be
    // set only once it has.
    connection_.RoundTrip();
  }
  seat_ = std::make_unique<WaylandSeat>(connection_, static_cast<InputTarget&>(*this), program);
  connection_.RoundTrip();
}

WaylandDisplay::~WaylandDisplay() {
  seat_.reset();
  for (auto& [handle, window] : windows_) window.reset();
  connection_.Flush();
}

std::optional<WindowHandle> WaylandDisplay::WindowOf(wl_surface* surface) const {
  for (const auto& [handle, window] : windows_)
    if (window->Surface == surface) return handle;
  return std::nullopt;
}

TSize WaylandDisplay::UnitsOf(TSize pixels) const {
  const auto units = [&](int side) { return std::max(1, (side + scale_ - 1) / scale_); };
  return {units(pixels.Width), units(pixels.Height)};
}

WindowHandle WaylandDisplay::CreateWindow(const WindowParams& params) {
  Window* owner = params.Owner ? windows_.Find(params.Owner).get() : nullptr;
  const WindowHandle handle = next_handle_++;
  auto window = std::make_unique<Window>(*this, handle, params);
  // The client area is whole units of the compositor's; the layer hears of
  // a size so rounded when the window is first configured.
  window->Record.Client = window->Record.Outer = [&] {
    const TSize units = UnitsOf(window->Record.Outer);
    return TSize{units.Width * scale_, units.Height * scale_};
  }();
  window->Floating = UnitsOf(window->Record.Client);
  if (owner) window->Role->SetParent(*owner->Role);
  if (!params.Sizeable) {
    window->Fixed = true;
    window->Role->SetFixedSize(UnitsOf(window->Record.Client));
  }
  windows_.Add(handle, std::move(window));
  return handle;
}

void WaylandDisplay::DestroyWindow(WindowHandle window) {
  if (!windows_.FindIfAlive(window)) return;
  windows_.Remove(window);
  connection_.Flush();
}

// A window already on the screen asks the compositor for the new state; one
// that is not is mapped, maximised first where asked, as the compositor
// then configures it at once in that state. An icon can be asked for only
// of a window the compositor knows.
void WaylandDisplay::ShowWindow(WindowHandle handle, ShowState state) {
  Window& window = *windows_.Find(handle);
  if (window.Showing) {
    if (state == ShowState::Minimized)
      window.Role->SetMinimized();
    else
      window.Role->SetMaximized(state == ShowState::Maximized);
    connection_.Flush();
    return;
  }
  window.Showing = true;
  window.MinimizeWhenConfigured = state == ShowState::Minimized;
  if (state == ShowState::Maximized) window.Role->SetMaximized(true);
  window.Role->Map();
  connection_.Flush();
}

// A surface without a buffer is unmapped; showing it again starts from the
// first commit.
void WaylandDisplay::HideWindow(WindowHandle handle) {
  auto* found = windows_.FindIfAlive(handle);
  if (!found || !(*found)->Showing) return;
  Window& window = **found;
  wl_surface_attach(window.Surface, nullptr, 0, 0);
  wl_surface_commit(window.Surface);
  window.Showing = window.Configured_ = false;
  if (window.Activated) {
    window.Activated = false;
    Post(DisplayEvent::For(EventKind::Deactivated, handle));
  }
  connection_.Flush();
}

void WaylandDisplay::SetCaption(WindowHandle window, const std::string& caption) {
  windows_.Find(window)->Role->SetTitle(caption);
  connection_.Flush();
}

TSize WaylandDisplay::ClientSize(WindowHandle window) {
  return windows_.Find(window)->Record.Client;
}

FrameExtents WaylandDisplay::Frame(WindowHandle window) {
  const FrameExtents units = windows_.Find(window)->Role->Frame();
  return {units.Left * scale_, units.Top * scale_, units.Right * scale_, units.Bottom * scale_};
}

TRect WaylandDisplay::ScreenRect() {
  const auto [width, height] = connection_.OutputSize();
  return Bounds(0, 0, width, height);
}

int WaylandDisplay::PixelsPerInch() { return kDesignPixelsPerInch * scale_; }

TimePoint WaylandDisplay::Now() { return std::chrono::steady_clock::now(); }

// The content takes the size the compositor asks for. Where it leaves the
// size to the window, the window keeps the size it last had on its own:
// the described one at first, less the frame libdecor draws. That frame
// shows, and so is known, only once first committed: the content then
// gives it its room and is committed again.
//
// A window of fixed size keeps it whatever the compositor asks: outside
// the maximised, full-screen and tiled states the size in
// xdg_toplevel.configure is a suggestion, and sway suggests sizes beyond
// a window's least and most (its `resize set` heeds only its own limits
// for a floating window, and then centres the window in a larger frame).
void WaylandDisplay::Configured(Window& window, const Toplevel::Configure& configure) {
  const bool sized =
      !window.Fixed && configure.Content.Width > 0 && configure.Content.Height > 0;
  if (sized && !configure.Maximized) window.Floating = configure.Content;
  TSize content = sized ? configure.Content : window.Floating;
  window.Role->Commit(content);
  if (window.Record.FitTo(Frame(window.Handle))) {
    window.Floating = UnitsOf(window.Record.Client);
    if (window.Fixed) window.Role->SetFixedSize(window.Floating);
    if (!sized) {
      content = window.Floating;
      window.Role->Commit(content);
    }
  }
  const TSize before = window.Record.Client;
  window.Record.Client = {content.Width * scale_, content.Height * scale_};
  if (auto resized = window.Record.SizeNews(window.Handle)) Post(*resized);
  if (auto state = window.Record.StateNews(
          window.Handle, configure.Maximized ? ShowState::Maximized : ShowState::Normal))
    Post(*state);
  if (configure.Activated != window.Activated) {
    window.Activated = configure.Activated;
    Post(DisplayEvent::For(configure.Activated ? EventKind::Activated : EventKind::Deactivated,
                           window.Handle));
  }
  if (!window.Configured_) {
    window.Configured_ = true;
    Post(DisplayEvent::For(EventKind::Shown, window.Handle));
    Post(DisplayEvent::For(EventKind::Exposed, window.Handle));
    if (window.MinimizeWhenConfigured) window.Role->SetMinimized();
    window.MinimizeWhenConfigured = false;
  } else if (window.Record.Client == before) {
    // Nothing to draw anew: the configure is answered by a commit alone.
    wl_surface_commit(window.Surface);
  }
}

// Nothing may be attached before the compositor has first configured the
// window, and a picture of the size before the last configure is no answer
// to it: the layer presents the new size once it hears of it.
void WaylandDisplay::Present(WindowHandle handle, const TBitmap& client,
                             std::span<const TRect> changed) {
  Window& window = *windows_.Find(handle);
  const auto fits = [&] {
    return window.Configured_ && TSize{client.Width(), client.Height()} == window.Record.Client;
  };
  if (!fits()) return;
  const std::vector<TRect> rects = MergedWithin(changed, client.BoundsRect());
  if (rects.empty()) return;
  // The buffers the compositor let go of since the last present: read in
  // passing, so that their news never costs a wake-up of its own.
  connection_.DispatchWaiting();
  wait_.ReadInPassing();
  if (!fits()) return;
  if (window.Buffers.Attach(window.Surface, client, rects)) wl_surface_commit(window.Surface);
  connection_.Flush();
}

bool WaylandDisplay::WindowComing() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& entry) {
    return entry.second->Showing && !entry.second->Configured_;
  });
}

// What the events were answered with as they came (acks of
// xdg_surface.configure and their commits, pongs) goes out before the
// program hears of them: the program may be busy a while with an event,
// and the compositor holds a change that involves the window (its place,
// its frame, the focus) until the window has answered it.
std::optional<DisplayEvent> WaylandDisplay::WaitEvent(const WaitFor& wait) {
  for (;;) {
    if (!pending_.empty()) {
      connection_.Flush();
      const DisplayEvent event = pending_.front();
      pending_.pop_front();
      return event;
    }
    if (connection_.Lost() || !connection_.DispatchRead()) {
      ReportLostDisplay(program_, connection_.LossReason());
      return DisplayEvent{EventKind::DisplayLost};
    }
    if (!pending_.empty()) continue;
    if (auto ended = ReadAndWait(wait)) return ended;
    if (pending_.empty() && wait.Deadline && Now() >= *wait.Deadline) return std::nullopt;
  }
}

// Sleeps until the compositor sends something, a signal comes or the
// deadline passes, and reads what came. Where the loop allows, the
// compositor is not listened to until the deadline: what it sends at a
// timer's pace is mostly the release of the buffer a present replaced,
// which the next present reads in passing, or else the next wait before it
// sleeps. While a window waits for its first configure, it is listened to.
std::optional<DisplayEvent> WaylandDisplay::ReadAndWait(const WaitFor& wait) {
  wl_display* display = connection_.Display();
  if (wait_.TakeUnread() && (!connection_.DispatchWaiting() || !pending_.empty()))
    return std::nullopt;
  while (wl_display_prepare_read(display) != 0)
    if (wl_display_dispatch_pending(display) < 0) return std::nullopt;
  if (!pending_.empty()) {
    wl_display_cancel_read(display);
    return std::nullopt;
  }
  wl_display_flush(display);
  const auto outcome = wait_.Wait(
      wait, WindowComing() ? ConnectionWait::Coming::AWindow : ConnectionWait::Coming::No);
  if (outcome == ConnectionWait::Outcome::Readable)
    wl_display_read_events(display);
  else
    wl_display_cancel_read(display);
  if (outcome == ConnectionWait::Outcome::Signal) return DisplayEvent{EventKind::Quit};
  return std::nullopt;
}

}  // namespace harbor
