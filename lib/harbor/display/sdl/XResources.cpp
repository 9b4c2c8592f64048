/*
 * Finds Xft.dpi in the X server's resource text, falling back to kDesignPixelsPerInch when the
 * display, the text or the entry is missing. ReadXftDpi opens a connection just for this and
 * leaves the parsing to DpiFromResources.
 */
#include "harbor/display/sdl/XResources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <memory>
#include <string_view>

namespace harbor {

namespace {

struct DatabaseDeleter {
  void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};

struct DisplayCloser {
  void operator()(::Display* display) const { XCloseDisplay(display); }
};

}  // namespace

int DpiFromResources(const char* resources) {
  if (!resources) return kDesignPixelsPerInch;
  XrmInitialize();
  const std::unique_ptr<_XrmHashBucketRec, DatabaseDeleter> database(
      XrmGetStringDatabase(resources));
  if (!database) return kDesignPixelsPerInch;
  char* type = nullptr;
  XrmValue value{};
  if (!XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) || !value.addr)
    return kDesignPixelsPerInch;
  // value.addr points into the database, so it is read before database is destroyed.
  return PixelsPerInchFromXftDpi(value.addr);
}

int ReadXftDpi() {
  const std::unique_ptr<::Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return kDesignPixelsPerInch;
  // The text belongs to the display and is parsed before the connection closes.
  return DpiFromResources(XResourceManagerString(display.get()));
}

}  // namespace harbor
