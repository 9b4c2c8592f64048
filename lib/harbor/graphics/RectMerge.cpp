#include "harbor/graphics/RectMerge.h"

#include <cstdint>

namespace harbor {

namespace {

std::int64_t Area(const TRect& r) { return std::int64_t(r.Width()) * r.Height(); }

}  // namespace

bool WorthMerging(const TRect& a, const TRect& b) {
  return Area(a.Union(b)) * 4 <= (Area(a) + Area(b)) * 5;
}

}  // namespace harbor
