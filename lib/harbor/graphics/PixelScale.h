#pragma once

#include <cmath>

#include "harbor/graphics/Rect.h"

namespace harbor {

// How many device pixels a unit of a window's layout is, per side: 1 where
// the layout's pixels are the screen's (X11, the headless display), the
// output's scale on Wayland (2, or 1.5 with fractional scaling). The layout
// keeps its units; what is drawn is drawn at the device's pixels.
//
// An edge at x units lies at device pixel floor(x * factor + 0.5), so that
// rectangles that share an edge in units share it in device pixels, a unit
// rectangle covers exactly the device pixels whose centres it holds, and a
// window of w units is round(w * factor) pixels wide, as the fractional
// scale protocol rounds a window's buffer.
class PixelScale {
 public:
  constexpr PixelScale() = default;
  explicit constexpr PixelScale(double factor) : factor_(factor > 0 ? factor : 1.0) {}

  constexpr double Factor() const { return factor_; }
  constexpr bool IsOne() const { return factor_ == 1.0; }
  // A whole scale, such as wl_surface.set_buffer_scale takes; 0 if it is not.
  int Whole() const {
    return std::floor(factor_) == factor_ ? int(factor_) : 0;
  }

  int Edge(int units) const { return int(std::floor(units * factor_ + 0.5)); }
  TSize Device(TSize units) const { return {Edge(units.Width), Edge(units.Height)}; }
  TRect Device(const TRect& units) const {
    return {Edge(units.Left), Edge(units.Top), Edge(units.Right), Edge(units.Bottom)};
  }
  // The unit a device pixel shows: the one whose edges hold it.
  int UnitOf(int device) const { return int(std::ceil((device + 0.5) / factor_)) - 1; }
  // The units a device pixel of a pointer lies in.
  TPoint Units(TPoint device) const { return {UnitOf(device.X), UnitOf(device.Y)}; }

  friend constexpr bool operator==(const PixelScale&, const PixelScale&) = default;

 private:
  double factor_ = 1.0;
};

}  // namespace harbor
