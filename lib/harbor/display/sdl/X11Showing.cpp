#include "harbor/display/sdl/X11Showing.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "harbor/display/sdl/X11Handle.h"

namespace harbor {

namespace {

// SDL waits only for a window that is not mapped at all; one mapped inside
// a frame the window manager keeps off the screen counts as mapped.
bool IsMapped(const X11Window& x11) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(x11.Connection, x11.Id, &attributes) &&
         attributes.map_state != IsUnmapped;
}

enum class MapAs { Normal, Icon };

// The initial state is read by the window manager at each map from the
// withdrawn state, so it is written every time, keeping SDL's other hints.
void Map(const X11Window& x11, MapAs as) {
  XWMHints* existing = XGetWMHints(x11.Connection, x11.Id);
  XWMHints hints = existing ? *existing : XWMHints{};
  if (existing) XFree(existing);
  hints.flags |= StateHint;
  hints.initial_state = as == MapAs::Icon ? IconicState : NormalState;
  XSetWMHints(x11.Connection, x11.Id, &hints);
  XMapRaised(x11.Connection, x11.Id);
  XFlush(x11.Connection);
}

}  // namespace

// SDL's own calls are used only where they send a request and return: on a
// window already mapped, or to set a state before the first map.
bool ShowOnX11(SDL_Window* window, ShowState state) {
  const auto x11 = X11Of(window);
  if (!x11) return false;
  const bool mapped = IsMapped(*x11);
  switch (state) {
    case ShowState::Normal:
      if (mapped && (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED)) SDL_RestoreWindow(window);
      // A first show, or back from an icon: mapping an iconic window is the
      // request to bring it up.
      Map(*x11, MapAs::Normal);
      break;
    case ShowState::Maximized:
      SDL_MaximizeWindow(window);
      Map(*x11, MapAs::Normal);
      break;
    case ShowState::Minimized:
      if (mapped)
        SDL_MinimizeWindow(window);
      else
        Map(*x11, MapAs::Icon);
      break;
  }
  return true;
}

bool HideOnX11(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return false;
  XWithdrawWindow(x11->Connection, x11->Id, DefaultScreen(x11->Connection));
  XFlush(x11->Connection);
  return true;
}

namespace {

// The property of the window that the event tells has a new value.
std::optional<Atom> NewProperty(const SDL_Event& event, const X11Window& window) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return std::nullopt;
  const XEvent& x_event = event.syswm.msg->msg.x11.event;
  if (x_event.type != PropertyNotify || x_event.xproperty.state != PropertyNewValue ||
      x_event.xproperty.window != window.Id)
    return std::nullopt;
  return x_event.xproperty.atom;
}

}  // namespace

bool ChangesFrameOrState(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT) return false;
  const auto x11 = X11Of(window);
  const auto changed = x11 ? NewProperty(event, *x11) : std::nullopt;
  return changed && (*changed == XInternAtom(x11->Connection, "_NET_WM_STATE", False) ||
                     *changed == XInternAtom(x11->Connection, "_NET_FRAME_EXTENTS", False));
}

std::optional<EventKind> IconStateChange(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT) return std::nullopt;
  const auto x11 = X11Of(window);
  if (!x11) return std::nullopt;
  const Atom wm_state = XInternAtom(x11->Connection, "WM_STATE", False);
  if (NewProperty(event, *x11) != wm_state) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(x11->Connection, x11->Id, wm_state, 0, 1, False,
                                        wm_state, &type, &format, &items, &remaining, &data);
  std::optional<EventKind> change;
  if (status == Success && type == wm_state && format == 32 && items == 1) {
    const long state = *reinterpret_cast<const long*>(data);
    if (state == IconicState) change = EventKind::Minimized;
    if (state == NormalState) change = EventKind::Restored;
  }
  if (data) XFree(data);
  return change;
}

}  // namespace harbor
