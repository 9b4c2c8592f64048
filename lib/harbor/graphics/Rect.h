#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace harbor {

// Rectangle arithmetic is done in 64 bits and clamped back, so a place near
// either end of the 32-bit range plus a size stays on its side instead of
// wrapping round to the other.
constexpr std::int32_t SaturateToInt32(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                               std::numeric_limits<std::int32_t>::max()));
}

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Right and Bottom lie one past the last column and row inside.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  constexpr std::int32_t Width() const { return SaturateToInt32(std::int64_t(Right) - Left); }
  constexpr std::int32_t Height() const { return SaturateToInt32(std::int64_t(Bottom) - Top); }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool Contains(std::int32_t x, std::int32_t y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
  constexpr TRect Offset(std::int32_t dx, std::int32_t dy) const {
    return {SaturateToInt32(std::int64_t(Left) + dx), SaturateToInt32(std::int64_t(Top) + dy),
            SaturateToInt32(std::int64_t(Right) + dx), SaturateToInt32(std::int64_t(Bottom) + dy)};
  }
  // The common part; empty rectangles compare by IsEmpty, not by value.
  constexpr TRect Intersect(const TRect& o) const {
    return {std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right),
            std::min(Bottom, o.Bottom)};
  }
  // Moved in by `by` on every side (out for a negative one).
  constexpr TRect Inset(std::int32_t by) const {
    return {SaturateToInt32(std::int64_t(Left) + by), SaturateToInt32(std::int64_t(Top) + by),
            SaturateToInt32(std::int64_t(Right) - by), SaturateToInt32(std::int64_t(Bottom) - by)};
  }
  constexpr bool Intersects(const TRect& o) const { return !Intersect(o).IsEmpty(); }
  // The smallest rectangle holding both; an empty side is ignored.
  constexpr TRect Union(const TRect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(Left, o.Left), std::min(Top, o.Top), std::max(Right, o.Right),
            std::max(Bottom, o.Bottom)};
  }

  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom) {
  return {left, top, right, bottom};
}

// A rectangle from a place and a size: (x, y, x + w, y + h).
constexpr TRect Bounds(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return {x, y, SaturateToInt32(std::int64_t(x) + w), SaturateToInt32(std::int64_t(y) + h)};
}

}  // namespace harbor
