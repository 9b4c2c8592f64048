// first_frame CLASS SEA.BMP X Y: waits until a window whose WM_CLASS is
// CLASS shows the sea picture with its top-left corner at (X, Y) of its
// client area, and prints that moment in seconds on CLOCK_MONOTONIC (the
// clock of Python's time.monotonic). The picture is compared on a grid of
// points above and below the rows a ship may cover. Exits 1 after 20 s.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harbor/bmp/LoadPicture.h"
#include "harbor/graphics/Bitmap.h"

namespace {

constexpr int kRows[] = {10, 40, 70, 90, 190, 210, 230};
constexpr int kColumns[] = {10, 60, 110, 160, 210, 260, 310};
constexpr double kGiveUpSeconds = 20;
constexpr long kPollNanoseconds = 2'000'000;

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Windows come and go while we look: their errors are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

bool HasClass(Display* display, Window window, const std::string& name) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  const bool match = hint.res_class && name == hint.res_class;
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return match;
}

bool Viewable(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Top-level windows and, under a window manager, the clients in its frames.
std::optional<Window> FindWindow(Display* display, Window parent, const std::string& name,
                                 int depth) {
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return std::nullopt;
  std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
  for (unsigned i = 0; i < count; ++i) {
    if (HasClass(display, children[i], name) && Viewable(display, children[i])) return children[i];
    if (depth > 0) {
      if (auto found = FindWindow(display, children[i], name, depth - 1)) return found;
    }
  }
  return std::nullopt;
}

bool ShowsSea(Display* display, Window window, const harbor::TBitmap& sea, int x, int y) {
  const int width = kColumns[std::size(kColumns) - 1] + 1;
  const int height = kRows[std::size(kRows) - 1] + 1;
  XImage* image =
      XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return false;
  bool same =
      image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
  for (const int row : kRows)
    for (const int column : kColumns)
      same = same && (XGetPixel(image, column, row) & 0xFFFFFF) == sea.ScanLine(row)[column];
  XDestroyImage(image);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: first_frame CLASS SEA.BMP X Y\n");
    return 2;
  }
  try {
    harbor::TBitmap sea;
    harbor::LoadFromFile(sea, argv[2]);
    const int x = std::stoi(argv[3]);
    const int y = std::stoi(argv[4]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("cannot open the display");
    XSetErrorHandler(IgnoreErrors);
    const double give_up = Now() + kGiveUpSeconds;
    std::optional<Window> window;
    while (Now() < give_up) {
      if (!window) window = FindWindow(display, DefaultRootWindow(display), argv[1], 1);
      if (window && ShowsSea(display, *window, sea, x, y)) {
        std::printf("%.6f\n", Now());
        return 0;
      }
      const timespec pause{0, kPollNanoseconds};
      nanosleep(&pause, nullptr);
    }
    std::fprintf(stderr, "first_frame: no sea in 20 s\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "first_frame: %s\n", e.what());
  }
  return 1;
}
