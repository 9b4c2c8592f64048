#include "harbor/display/sdl/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "harbor/display/LostDisplay.h"
#include "harbor/display/sdl/X11Handle.h"

namespace harbor {

namespace {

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

// Up to count 32-bit items of a property of the given type.
std::vector<long> LongsProperty(::Display* connection, ::Window window, Atom property,
                                Atom type, long count) {
  Atom actual_type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(connection, window, property, 0, count, False, type,
                                        &actual_type, &format, &items, &remaining, &data);
  std::vector<long> result;
  if (status == Success && actual_type == type && format == 32) {
    const auto* longs = reinterpret_cast<const long*>(data);
    result.assign(longs, longs + items);
  }
  if (data) XFree(data);
  return result;
}

std::optional<::Window> WindowProperty(::Display* connection, ::Window window, Atom property) {
  const std::vector<long> items = LongsProperty(connection, window, property, XA_WINDOW, 1);
  if (items.size() != 1) return std::nullopt;
  return ::Window(items[0]);
}

// Xlib's I/O error handler is one per process and takes no context, so the
// name it reports has to live where the callback can find it: the
// LostDisplayHandler's, while one exists.
const std::string* lost_display_program = nullptr;

int EndOnLostDisplay(::Display*) {
  ReportLostDisplay(lost_display_program ? *lost_display_program : std::string());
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

std::optional<FrameExtents> AnnouncedFrame(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return std::nullopt;
  const Atom extents = XInternAtom(x11->Connection, "_NET_FRAME_EXTENTS", False);
  const std::vector<long> items = LongsProperty(x11->Connection, x11->Id, extents, XA_CARDINAL, 4);
  if (items.size() != 4) return std::nullopt;
  return FrameExtents{int(items[0]), int(items[2]), int(items[1]), int(items[3])};
}

std::optional<bool> InNormalState(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return std::nullopt;
  const Atom state = XInternAtom(x11->Connection, "_NET_WM_STATE", False);
  const std::vector<long> atoms = LongsProperty(x11->Connection, x11->Id, state, XA_ATOM, 32);
  for (const char* name : {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN"}) {
    const Atom other = XInternAtom(x11->Connection, name, False);
    if (std::find(atoms.begin(), atoms.end(), long(other)) != atoms.end()) return false;
  }
  return true;
}

std::optional<TPoint> ClientOrigin(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return std::nullopt;
  int x = 0;
  int y = 0;
  ::Window child = None;
  if (!XTranslateCoordinates(x11->Connection, x11->Id, DefaultRootWindow(x11->Connection), 0, 0,
                             &x, &y, &child))
    return std::nullopt;
  return TPoint{x, y};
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

namespace {

// The Motif hints every current window manager reads: which functions the
// frame offers and which decorations it draws.
constexpr long kHintsFunctions = 1 << 0;
constexpr long kHintsDecorations = 1 << 1;
constexpr long kFunctionMove = 1 << 2;
constexpr long kFunctionClose = 1 << 5;
constexpr long kDecorBorder = 1 << 1;
constexpr long kDecorTitle = 1 << 3;
constexpr long kDecorMenu = 1 << 4;

// A message box can be moved and closed, nothing else: minimised on its own
// it would take its owner with it, and it has nothing to show when bigger.
void OfferOnlyMoveAndClose(::Display* connection, ::Window window) {
  const Atom hints = XInternAtom(connection, "_MOTIF_WM_HINTS", False);
  const long value[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                         kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  XChangeProperty(connection, window, hints, hints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(value), 5);
}

// Set before the window is first mapped, as the desktop conventions ask of
// a client; the window manager keeps the state from then on.
void StartModal(::Display* connection, ::Window window) {
  const Atom state = XInternAtom(connection, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(connection, "_NET_WM_STATE_MODAL", False);
  XChangeProperty(connection, window, state, XA_ATOM, 32, PropModeAppend,
                  reinterpret_cast<const unsigned char*>(&modal), 1);
}

}  // namespace

void MarkAsDialog(SDL_Window* window) {
  const auto x11 = X11Of(window);
  if (!x11) return;
  const Atom type = XInternAtom(x11->Connection, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialog = XInternAtom(x11->Connection, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(x11->Connection, x11->Id, type, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
  OfferOnlyMoveAndClose(x11->Connection, x11->Id);
  StartModal(x11->Connection, x11->Id);
  XFlush(x11->Connection);
}

LostDisplayHandler::LostDisplayHandler(std::string program)
    : program_(std::move(program)), previous_(XSetIOErrorHandler(EndOnLostDisplay)) {
  lost_display_program = &program_;
}

LostDisplayHandler::~LostDisplayHandler() {
  XSetIOErrorHandler(previous_);
  lost_display_program = nullptr;
}

namespace {

// Xlib's error handler is one per process and takes no context, so the
// handler it replaced has to live where the callback can find it.
XErrorHandler handler_before_filter = nullptr;

int FilterStaleWindowErrors(::Display* connection, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return handler_before_filter ? handler_before_filter(connection, error) : 0;
}

}  // namespace

StaleWindowFilter::StaleWindowFilter() {
  handler_before_filter = XSetErrorHandler(FilterStaleWindowErrors);
}

StaleWindowFilter::~StaleWindowFilter() {
  XSetErrorHandler(handler_before_filter);
  handler_before_filter = nullptr;
}

}  // namespace harbor
