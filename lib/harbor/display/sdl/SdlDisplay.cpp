#include "harbor/display/sdl/SdlDisplay.h"

#include <poll.h>

#include <algorithm>
#include <climits>

#include "harbor/core/Exceptions.h"
#include "harbor/display/LostDisplay.h"
#include "harbor/display/sdl/SdlEvents.h"
#include "harbor/display/sdl/WaylandWindow.h"
#include "harbor/display/sdl/X11Showing.h"
#include "harbor/display/sdl/X11Window.h"
#include "harbor/display/sdl/XResources.h"

namespace harbor {

namespace {

struct WindowDestroyer {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// Whole milliseconds to wait, rounded up so that a wait never ends just
// before the deadline and has to be repeated at once; -1 waits for ever.
int TimeoutFor(std::optional<TimePoint> deadline, TimePoint now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  const auto left = std::chrono::ceil<Milliseconds>(*deadline - now).count();
  return int(std::min<decltype(left)>(left, INT_MAX));
}

// Sleeps until the timeout or a signal, whichever comes first.
void SleepInterruptibly(int timeout) { poll(nullptr, 0, timeout); }

// SDL records a state it asked for as reached, and then reports no change
// when the window manager makes it so; nor does it report a restore when it
// maps a minimised window itself. The display posts those events, and the
// layer hears of each change of state once.
void PostWindowEvent(SDL_Window* window, SDL_WindowEventID which) {
  SDL_Event event{};
  event.window.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(window);
  event.window.event = Uint8(which);
  SDL_PushEvent(&event);
}

}  // namespace

// On Wayland an inch is 96 of the compositor's units, as many output pixels
// as its scale says.
SdlDisplay::SdlDisplay(const std::string& program)
    : session_(program),
      program_(program),
      pixel_scale_(session_.Wayland() ? session_.Wayland()->PixelScale() : 1),
      pixels_per_inch_(session_.OnX11() ? ReadXftDpi() : kDesignPixelsPerInch * pixel_scale_),
      presenter_(session_.Wayland() ? MakeSharedMemoryPresenter(program, *session_.Wayland())
                                    : MakeSurfacePresenter(program)) {}

SdlDisplay::~SdlDisplay() {
  for (auto& [handle, state] : windows_) SDL_DestroyWindow(state.Sdl);
}

SdlDisplay::WindowState* SdlDisplay::FindIfAlive(WindowHandle window) {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

SdlDisplay::WindowState& SdlDisplay::Find(WindowHandle window) {
  WindowState* state = FindIfAlive(window);
  if (!state) throw Exception(program_ + ": no window " + std::to_string(window));
  return *state;
}

WindowHandle SdlDisplay::CreateWindow(const WindowParams& params) {
  SDL_Window* owner = params.Owner ? Find(params.Owner).Sdl : nullptr;
  const TSize outer{std::max(1, params.Outer.Width()), std::max(1, params.Outer.Height())};
  const TSize units = WindowUnitsFor(outer, pixel_scale_);
  const Uint32 flags = SDL_WINDOW_HIDDEN | (params.Sizeable ? SDL_WINDOW_RESIZABLE : 0) |
                       (session_.Wayland() ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
  std::unique_ptr<SDL_Window, WindowDestroyer> window(
      SDL_CreateWindow(params.Caption.c_str(), params.Outer.Left, params.Outer.Top, units.Width,
                       units.Height, flags));
  if (!window)
    throw Exception(program_ + ": cannot create a window: " + std::string(SDL_GetError()));
  SetWindowClass(window.get(), params.ClassName.empty() ? program_ : params.ClassName);
  if (params.HasIcon()) SDL_SetWindowIcon(window.get(), MakeIconSurface(*params.Icon).get());
  if (owner) {
    SDL_SetWindowModalFor(window.get(), owner);
    MarkAsDialog(window.get());
    RememberOwner(window.get(), owner);
  }
  const WindowHandle handle = SDL_GetWindowID(window.get());
  WindowState& state = windows_[handle];
  state.Sdl = window.release();
  state.Outer = outer;
  state.Reported = ClientSize(handle);
  return handle;
}

void SdlDisplay::DestroyWindow(WindowHandle window) {
  WindowState* state = FindIfAlive(window);
  if (!state) return;
  SDL_DestroyWindow(state->Sdl);
  presenter_->Forget(state->Sdl);
  windows_.erase(window);
}

void SdlDisplay::ShowWindow(WindowHandle window, ShowState state) {
  WindowState& shown = Find(window);
  SDL_Window* sdl = shown.Sdl;
  const Uint32 before = SDL_GetWindowFlags(sdl);
  const bool managed = HasWindowManager(sdl);
  if (!ShowOnX11(sdl, state)) {
    ShowThroughSdl(sdl, state);
    if (session_.Wayland()) AttachToOwner(sdl);
  }
  switch (state) {
    case ShowState::Normal:
      if (before & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        PostWindowEvent(sdl, SDL_WINDOWEVENT_RESTORED);
      break;
    case ShowState::Maximized:
      if (managed) PostWindowEvent(sdl, SDL_WINDOWEVENT_MAXIMIZED);
      break;
    case ShowState::Minimized:
      break;
  }
  if (!managed) SDL_SetWindowInputFocus(sdl);
}

// A window manager may refuse to minimise or maximise a window that is not
// yet on the screen, so the window is shown first in every state.
void SdlDisplay::ShowThroughSdl(SDL_Window* sdl, ShowState state) {
  const Uint32 before = SDL_GetWindowFlags(sdl);
  SDL_ShowWindow(sdl);
  switch (state) {
    case ShowState::Normal:
      if (before & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(sdl);
      break;
    case ShowState::Maximized:
      SDL_MaximizeWindow(sdl);
      break;
    case ShowState::Minimized:
      SDL_MinimizeWindow(sdl);
      break;
  }
}

void SdlDisplay::HideWindow(WindowHandle window) {
  WindowState* state = FindIfAlive(window);
  if (state && !HideOnX11(state->Sdl)) SDL_HideWindow(state->Sdl);
}

void SdlDisplay::SetCaption(WindowHandle window, const std::string& caption) {
  SDL_SetWindowTitle(Find(window).Sdl, caption.c_str());
}

// SDL places the client area; the frame's corner goes where asked.
void SdlDisplay::MoveWindow(WindowHandle window, int x, int y) {
  const FrameExtents frame = Frame(window);
  SDL_SetWindowPosition(Find(window).Sdl, x + frame.Left, y + frame.Top);
}

// A window manager decides on the focus when asked through SDL; without one
// the focus is set directly, as nothing else would. A Wayland compositor
// gives the focus by its own rules and takes a request only as a hint:
// none is sent, since SDL's would arrive after a window already destroyed
// when a box hands the focus back as its program ends, which sway 1.7 does
// not survive.
void SdlDisplay::FocusWindow(WindowHandle window) {
  WindowState* state = FindIfAlive(window);
  if (!state || session_.Wayland()) return;
  SDL_RaiseWindow(state->Sdl);
  if (!HasWindowManager(state->Sdl)) SDL_SetWindowInputFocus(state->Sdl);
}

TSize SdlDisplay::ClientSize(WindowHandle window) {
  TSize size;
  SDL_GetWindowSizeInPixels(Find(window).Sdl, &size.Width, &size.Height);
  return size;
}

namespace {

// What SDL last heard of the frame: it learns of it only some time after
// the window is shown, but asking costs nothing.
FrameExtents KnownFrame(SDL_Window* window) {
  FrameExtents frame;
  if (SDL_GetWindowBordersSize(window, &frame.Top, &frame.Left, &frame.Bottom, &frame.Right) != 0)
    return {};
  return frame;
}

}  // namespace

// The window manager's own word is there as soon as the window is shown,
// when the layer places a box over a window it has just shown.
FrameExtents SdlDisplay::Frame(WindowHandle window) {
  SDL_Window* sdl = Find(window).Sdl;
  return AnnouncedFrame(sdl).value_or(KnownFrame(sdl));
}

TRect SdlDisplay::ScreenRect() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 || SDL_GetDisplayBounds(0, &bounds) == 0)
    return Bounds(bounds.x * pixel_scale_, bounds.y * pixel_scale_, bounds.w * pixel_scale_,
                  bounds.h * pixel_scale_);
  throw Exception(program_ + ": cannot read the screen's size: " + std::string(SDL_GetError()));
}

std::optional<TRect> SdlDisplay::OuterRect(WindowHandle window) {
  SDL_Window* sdl = Find(window).Sdl;
  if (session_.Wayland()) return std::nullopt;
  TPoint origin;
  if (const auto on_screen = ClientOrigin(sdl))
    origin = *on_screen;
  else
    SDL_GetWindowPosition(sdl, &origin.X, &origin.Y);
  const TSize client = ClientSize(window);
  const FrameExtents frame = Frame(window);
  return Bounds(origin.X - frame.Left, origin.Y - frame.Top,
                client.Width + frame.Left + frame.Right, client.Height + frame.Top + frame.Bottom);
}

void SdlDisplay::Present(WindowHandle window, const TBitmap& client,
                         std::span<const TRect> changed) {
  presenter_->Present(Find(window).Sdl, client, changed);
}

// When the window is on the screen in its normal state, the client area
// gives up the frame's room so that the two keep the described outer size.
// A maximised window fills the screen whatever its size, and a window
// manager takes a resize as the end of maximising, so a window maximised at
// its start, by the program or by a rule of the window manager, is fitted
// when it is first back in its normal state; an icon, when it is first
// brought up. The state is the window manager's, read from the server: SDL
// takes every map as a restore. The window manager writes the restored
// state before the restored frame, so a fit made between the two is made
// again once the frame is known.
void SdlDisplay::FitFrame(WindowState& state) {
  if (!(SDL_GetWindowFlags(state.Sdl) & SDL_WINDOW_SHOWN)) return;
  if (!InNormalState(state.Sdl).value_or(false)) return;
  const auto frame = AnnouncedFrame(state.Sdl);
  if (!frame || *frame == FrameExtents{} || state.FittedTo == frame) return;
  state.FittedTo = frame;
  SDL_SetWindowSize(state.Sdl, std::max(1, state.Outer.Width - frame->Left - frame->Right),
                    std::max(1, state.Outer.Height - frame->Top - frame->Bottom));
}

// The frame and the window manager's state change by events SDL keeps to
// itself.
void SdlDisplay::FitFramesOn(const SDL_Event& event) {
  const bool shown = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SHOWN;
  for (auto& [handle, state] : windows_) {
    if ((shown && event.window.windowID == handle) || ChangesFrameOrState(event, state.Sdl))
      FitFrame(state);
  }
}

std::optional<SDL_Event> SdlDisplay::NextSdlEvent(std::optional<TimePoint> deadline) {
  SDL_Event event;
  if (SDL_PollEvent(&event)) return event;
  const int timeout = TimeoutFor(deadline, Now());
  if (timeout == 0) return std::nullopt;
  // With no window to wait on, SDL would wake every millisecond to look.
  if (windows_.empty()) {
    SleepInterruptibly(timeout);
    if (SDL_PollEvent(&event)) return event;
    return std::nullopt;
  }
  if (SDL_WaitEventTimeout(&event, timeout)) return event;
  return std::nullopt;
}

// Sizes and show states are reported when they change, however many times
// SDL or the display itself tells of them.
bool SdlDisplay::IsNews(WindowState& state, const DisplayEvent& event) {
  switch (event.Kind) {
    case EventKind::Resized: {
      const TSize size{event.Width, event.Height};
      if (size == state.Reported) return false;
      state.Reported = size;
      return true;
    }
    case EventKind::Minimized:
    case EventKind::Maximized:
    case EventKind::Restored: {
      const ShowState shown = event.Kind == EventKind::Minimized   ? ShowState::Minimized
                              : event.Kind == EventKind::Maximized ? ShowState::Maximized
                                                                   : ShowState::Normal;
      if (shown == state.ReportedState) return false;
      state.ReportedState = shown;
      return true;
    }
    default:
      return true;
  }
}

std::optional<DisplayEvent> SdlDisplay::IconStateOf(const SDL_Event& event) {
  for (auto& [handle, state] : windows_) {
    const auto kind = IconStateChange(event, state.Sdl);
    if (!kind) continue;
    DisplayEvent change;
    change.Kind = *kind;
    change.Window = handle;
    if (IsNews(state, change)) return change;
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<DisplayEvent> SdlDisplay::Accept(const SDL_Event& event) {
  FitFramesOn(event);
  if (event.type == SDL_SYSWMEVENT) return IconStateOf(event);
  if (event.type == SDL_QUIT && session_.DisplayLost()) {
    ReportLostDisplay(program_);
    return DisplayEvent{EventKind::DisplayLost};
  }
  if (WaylandConnection* wayland = session_.Wayland();
      wayland && event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SHOWN) {
    if (SDL_Window* shown = SDL_GetWindowFromID(event.window.windowID))
      WindowShown(shown, *wayland);
  }
  auto translated = TranslateEvent(event, SDL_GetModState());
  if (!translated || translated->Kind == EventKind::Quit) return translated;
  if (pixel_scale_ != 1) translated = InOutputPixels(*translated, pixel_scale_);
  WindowState* state = FindIfAlive(translated->Window);
  if (!state || !IsNews(*state, *translated)) return std::nullopt;
  return translated;
}

// The deadline is looked at after every event the layer has no use for
// too: a stream of them (X traffic SDL passes on, a pointer crossing the
// window) would otherwise hold back the timers for as long as it lasts.
std::optional<DisplayEvent> SdlDisplay::WaitEvent(std::optional<TimePoint> deadline) {
  for (;;) {
    if (const auto event = NextSdlEvent(deadline)) {
      if (auto accepted = Accept(*event)) return accepted;
    }
    if (deadline && Now() >= *deadline) return std::nullopt;
  }
}

TimePoint SdlDisplay::Now() { return std::chrono::steady_clock::now(); }

}  // namespace harbor
