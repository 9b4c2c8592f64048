/*
 * Finds the last valid scroll position and clamps positions to it.
 */
#include "harbor/widgets/ScrollInfo.h"

#include <algorithm>

namespace harbor {

int ScrollInfo::MaxPosition() const {
  // Max 99 with Page 25 gives 75; a Page below 1 counts as 1.
  const std::int64_t last = std::int64_t(Max) - std::max(Page, 1) + 1;
  return int(std::clamp<std::int64_t>(last, Min, std::max(Min, Max)));
}

int ScrollInfo::ClampPosition(int position) const {
  return std::clamp(position, Min, MaxPosition());
}

}  // namespace harbor
