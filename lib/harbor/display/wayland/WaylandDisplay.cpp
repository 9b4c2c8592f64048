#include "harbor/display/wayland/WaylandDisplay.h"

#include <algorithm>

#include "harbor/display/LostDisplay.h"
#include "harbor/display/wayland/LibdecorToplevel.h"
#include "harbor/graphics/PixelsPerInch.h"

namespace harbor {

WaylandDisplay::WaylandDisplay(const std::string& program)
    : program_(program),
      connection_(program),
      wait_(wl_display_get_fd(connection_.Display())),
      windows_(program) {
  if (!connection_.Decorations()) StartLibdecor();
  seat_ = std::make_unique<WaylandSeat>(connection_, static_cast<InputTarget&>(*this), program);
  connection_.OnOutputsChanged = [this] {
    for (auto& [handle, window] : windows_) window->OutputsChanged();
  };
  connection_.RoundTrip();
}

WaylandDisplay::~WaylandDisplay() {
  connection_.OnOutputsChanged = nullptr;
  seat_.reset();
  for (auto& [handle, window] : windows_) window.reset();
  connection_.Flush();
}

// libdecor binds its globals as answers come; a window's parent can be set
// only once it has.
void WaylandDisplay::StartLibdecor() {
  libdecor_ = std::make_unique<LibdecorContext>(connection_.Display(), program_);
  connection_.RoundTrip();
}

std::optional<WindowHandle> WaylandDisplay::WindowOf(wl_surface* surface) const {
  for (const auto& [handle, window] : windows_)
    if (window->Surface() == surface) return handle;
  return std::nullopt;
}

PixelScale WaylandDisplay::ScaleOf(WindowHandle window) const {
  for (const auto& [handle, found] : windows_)
    if (handle == window) return found->Scale();
  return PixelScale(connection_.LargestScale());
}

std::optional<WindowHandle> WaylandDisplay::FrameOwner(wl_surface* surface) const {
  for (const auto& [handle, window] : windows_)
    if (window->Role().DrawsFrameOn(surface)) return handle;
  return std::nullopt;
}

void WaylandDisplay::FramePressed(WindowHandle window, TPoint place, std::uint32_t serial) {
  if (auto* found = windows_.FindIfAlive(window)) (*found)->Role().FramePressed(place, serial);
}

// The arrow over a window is drawn at its scale.
void WaylandDisplay::Post(const DisplayEvent& event) {
  if (event.Kind == EventKind::Rescaled && seat_) seat_->Rescaled(event.Window);
  pending_.push_back(event);
}

WindowHandle WaylandDisplay::CreateWindow(const WindowParams& params) {
  const WindowHandle handle = next_handle_++;
  const std::string app_id = params.ClassName.empty() ? program_ : params.ClassName;
  auto window = std::make_unique<WaylandWindow>(connection_, static_cast<WindowHost&>(*this),
                                                handle, params, app_id, libdecor_.get());
  if (auto* owner = params.Owner ? windows_.FindIfAlive(params.Owner) : nullptr) {
    window->Role().SetParent((*owner)->Role());
    parents_[handle] = params.Owner;
  }
  windows_.Add(handle, std::move(window));
  return handle;
}

void WaylandDisplay::DestroyWindow(WindowHandle window) {
  if (!windows_.FindIfAlive(window)) return;
  windows_.Remove(window);
  parents_.erase(window);
  connection_.Flush();
}

void WaylandDisplay::ShowWindow(WindowHandle window, ShowState state) {
  windows_.Find(window)->Show(state);
  connection_.Flush();
}

void WaylandDisplay::HideWindow(WindowHandle window) {
  auto* found = windows_.FindIfAlive(window);
  if (!found) return;
  (*found)->Hide();
  connection_.Flush();
}

void WaylandDisplay::SetCaption(WindowHandle window, const std::string& caption) {
  windows_.Find(window)->SetCaption(caption);
  connection_.Flush();
}

TSize WaylandDisplay::ClientSize(WindowHandle window) {
  return windows_.Find(window)->ClientSize();
}

FrameExtents WaylandDisplay::Frame(WindowHandle window) {
  return windows_.Find(window)->Frame();
}

PixelScale WaylandDisplay::Scale(WindowHandle window) {
  if (!window) return PixelScale(connection_.LargestScale());
  return windows_.Find(window)->Scale();
}

TRect WaylandDisplay::ScreenRect() {
  const auto [width, height] = connection_.OutputSize();
  return Bounds(0, 0, width, height);
}

// The scale is the resolution a window is drawn at, not a denser screen
// for its layout.
int WaylandDisplay::PixelsPerInch() {
  return kDesignPixelsPerInch;
}

TimePoint WaylandDisplay::Now() {
  return std::chrono::steady_clock::now();
}

// A present writes and sends; it reads nothing of what the compositor
// sent, which the loop's wait alone does.
void WaylandDisplay::Present(WindowHandle window, const TBitmap& client,
                             std::span<const TRect> changed) {
  windows_.Find(window)->Present(client, changed);
  connection_.Flush();
}

// The compositor left a window's frame to it (sway's `border csd`): every
// window's frame is drawn by libdecor from then on, as the compositor
// settles on one kind of frame for all of a program's windows, and a
// child's parent is then of the same kind.
void WaylandDisplay::TakeOwnFrames() {
  if (!own_frames_wanted_) return;
  own_frames_wanted_ = false;
  if (!libdecor_) StartLibdecor();
  for (auto& [handle, window] : windows_)
    if (!window->DrawsItsFrame()) window->Reframe(*libdecor_);
  for (const auto& [child, parent] : parents_)
    if (auto* owner = windows_.FindIfAlive(parent))
      windows_.Find(child)->Role().SetParent((*owner)->Role());
}

bool WaylandDisplay::WindowComing() const {
  return std::any_of(windows_.begin(), windows_.end(),
                     [](const auto& entry) { return entry.second->Coming(); });
}

// What the events were answered with as they came (acks of
// xdg_surface.configure and their commits, pongs, commits a frame callback
// let go) goes out before the program hears of them: the program may be
// busy a while with an event, and the compositor holds a change that
// involves the window (its place, its frame, the focus) until the window
// has answered it.
std::optional<DisplayEvent> WaylandDisplay::WaitEvent(const WaitFor& wait) {
  for (;;) {
    TakeOwnFrames();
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
    if (!pending_.empty() || own_frames_wanted_) continue;
    if (auto ended = ReadAndWait(wait)) return ended;
    if (pending_.empty() && !own_frames_wanted_ && wait.Deadline && Now() >= *wait.Deadline)
      return std::nullopt;
  }
}

// Sleeps as ConnectionWait::Wait does, and reads what came; at the end of
// a sleep through the compositor's traffic, all that is there (frame
// callbacks and buffer releases, mostly), so that the timers present to a
// window brought up to date. While a window waits for its first configure,
// the compositor is listened to.
std::optional<DisplayEvent> WaylandDisplay::ReadAndWait(const WaitFor& wait) {
  wl_display* display = connection_.Display();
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
  if (outcome == ConnectionWait::Outcome::SleptThrough) connection_.DispatchWaiting();
  return std::nullopt;
}

}  // namespace harbor
