#include "harbor/display/sdl/X11Window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace harbor {

namespace {

struct X11Window {
  ::Display* Connection;
  ::Window Id;
};

std::optional<X11Window> X11Of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return X11Window{info.info.x11.display, info.info.x11.window};
}

int IgnoreError(::Display*, XErrorEvent*) { return 0; }

// A window manager that died leaves its announcement behind, naming a window
// that no longer exists; asking about that window is an error we expect.
class IgnoredErrors {
 public:
  explicit IgnoredErrors(::Display* connection) : connection_(connection) {
    XSync(connection_, False);
    previous_ = XSetErrorHandler(IgnoreError);
  }
  ~IgnoredErrors() {
    XSync(connection_, False);
    XSetErrorHandler(previous_);
  }
  IgnoredErrors(const IgnoredErrors&) = delete;
  IgnoredErrors& operator=(const IgnoredErrors&) = delete;

 private:
  ::Display* connection_;
  XErrorHandler previous_;
};

std::optional<::Window> WindowProperty(::Display* connection, ::Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(connection, window, property, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &remaining, &data);
  std::optional<::Window> result;
  if (status == Success && type == XA_WINDOW && format == 32 && count == 1)
    result = *reinterpret_cast<const unsigned long*>(data);
  if (data) XFree(data);
  return result;
}

std::string_view ProgramName() {
  const std::string_view name = program_invocation_short_name;
  return name.substr(0, name.find('.'));
}

int ReportLostDisplay(::Display*) {
  const std::string_view name = ProgramName();
  std::fprintf(stderr, "%.*s: the connection to the display was lost\n", int(name.size()),
               name.data());
  std::_Exit(1);
}

}  // namespace

bool HasWindowManager(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return true;
  const Atom check = XInternAtom(x11->Connection, "_NET_SUPPORTING_WM_CHECK", False);
  const auto announced =
      WindowProperty(x11->Connection, DefaultRootWindow(x11->Connection), check);
  if (!announced) return false;
  IgnoredErrors ignored(x11->Connection);
  return WindowProperty(x11->Connection, *announced, check) == announced;
}

void SetWindowClass(SDL_Window* window, const std::string& name) {
  const auto x11 = X11Of(window);
  if (!x11) return;
  std::string res_name = name;
  std::string res_class = name;
  XClassHint hint{res_name.data(), res_class.data()};
  XSetClassHint(x11->Connection, x11->Id, &hint);
  XFlush(x11->Connection);
}

void MarkAsDialog(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return;
  const Atom type = XInternAtom(x11->Connection, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialog = XInternAtom(x11->Connection, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(x11->Connection, x11->Id, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  XFlush(x11->Connection);
}

LostDisplayHandler::LostDisplayHandler() : previous_(XSetIOErrorHandler(ReportLostDisplay)) {}

LostDisplayHandler::~LostDisplayHandler() { XSetIOErrorHandler(previous_); }

}  // namespace harbor
