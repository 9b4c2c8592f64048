#pragma once

#include <cstdint>

namespace harbor {

// What a scroll bar scrolls over, in units: positions Min to Max inclusive
// (content extent − 1 for Max when Min is 0), of which Page are visible at
// once. Position is the first visible unit; it goes from Min to
// MaxPosition(). A Page of 0 is a bar without a page, whose positions go to
// Max.
struct ScrollInfo {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Position = 0;

  // How many units there are from Min to Max.
  std::int64_t Extent() const { return std::int64_t(Max) - Min + 1; }
  // The last position that still fills the page; never below Min.
  int MaxPosition() const;
  int ClampPosition(int position) const;

  friend constexpr bool operator==(const ScrollInfo&, const ScrollInfo&) = default;
};

}  // namespace harbor
