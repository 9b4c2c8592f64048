/*
 * Reads the whole setting as one number, and falls back to the design density when that fails.
 */
#include "harbor/display/XftDpi.h"

#include <charconv>
#include <cmath>

namespace harbor {

int PixelsPerInchFromXftDpi(std::string_view value) {
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  double dpi = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), dpi);
  if (error != std::errc() || end != value.data() + value.size()) return kDesignPixelsPerInch;
  // Negated so that a NaN, which from_chars can parse, fails the test too.
  if (!(dpi >= 1 && dpi <= 10000)) return kDesignPixelsPerInch;
  return int(std::lround(dpi));
}

}  // namespace harbor
