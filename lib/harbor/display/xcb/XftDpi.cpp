/*
 * Turns the Xft.dpi text into whole pixels per inch, with one default for whatever cannot be used.
 */
#include "harbor/display/xcb/XftDpi.h"

#include <charconv>
#include <cstdlib>
#include <cmath>

namespace harbor {

int PixelsPerInchFromXftDpi(std::string_view value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  double dpi = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
  if (error != std::errc() || end != value.data() + value.size()) return kDesignPixelsPerInch;
  // Written as a negated range so that NaN, which from_chars can parse, fails too.
  if (!(dpi >= 1 && dpi <= 10000)) return kDesignPixelsPerInch;
  return int(std::lround(dpi));
}

int PixelsPerInchFromResources(xcb_xrm_database_t* resources) {
  if (!resources) return kDesignPixelsPerInch;
  char* value = nullptr;
  int dpi = kDesignPixelsPerInch;
  if (xcb_xrm_resource_get_string(resources, "Xft.dpi", "Xft.Dpi", &value) >= 0 && value)
    dpi = PixelsPerInchFromXftDpi(value);
  // The string is the caller's to free; null is harmless here.
  std::free(value);
  return dpi;
}

}  // namespace harbor
