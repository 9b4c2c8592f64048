#include "harbor/display/sdl/XResources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <charconv>
#include <cmath>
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

// Fractional values are common (Xft.dpi: 144.5); anything else after the
// number, or a value no screen has, is not a setting we can use.
int ParseDpi(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  double dpi = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
  if (error != std::errc() || end != text.data() + text.size()) return kDesignPixelsPerInch;
  if (!(dpi >= 1 && dpi <= 10000)) return kDesignPixelsPerInch;
  return int(std::lround(dpi));
}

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
  return ParseDpi(std::string_view(value.addr));
}

int ReadXftDpi() {
  const std::unique_ptr<::Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return kDesignPixelsPerInch;
  return DpiFromResources(XResourceManagerString(display.get()));
}

}  // namespace harbor
