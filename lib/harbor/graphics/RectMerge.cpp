/*
 * Merges changed rectangles by comparing areas, and clips a list of them to bounds.
 */
#include "harbor/graphics/RectMerge.h"

#include <cstdint>

namespace harbor {

namespace {

std::int64_t Area(const TRect& r) { return std::int64_t(r.Width()) * r.Height(); }

}  // namespace

bool WorthMerging(const TRect& a, const TRect& b) {
  // Squares of 10 by 10 side by side merge (800 <= 1000); 10 apart they don't (1200 > 1000).
  return Area(a.Union(b)) * 4 <= (Area(a) + Area(b)) * 5;
}

void AddMerging(std::vector<TRect>& rects, const TRect& rect) {
  AddMerging(
      rects, rect, [](const TRect& r) { return r; },
      [](TRect& grown, const TRect& other) { grown = grown.Union(other); });
}

std::vector<TRect> MergedWithin(std::span<const TRect> changed, const TRect& bounds) {
  std::vector<TRect> rects;
  for (const TRect& area : changed) {
    const TRect part = area.Intersect(bounds);
    if (!part.IsEmpty()) AddMerging(rects, part);
  }
  std::int64_t pixels = 0;
  for (const TRect& r : rects) pixels += Area(r);
  // Unmerged rectangles may overlap, so their sum can exceed bounds; a union of clipped parts
  // can't.
  if (pixels > Area(bounds)) {
    TRect all;
    for (const TRect& r : rects) all = all.Union(r);
    rects.assign(1, all);
  }
  return rects;
}

}  // namespace harbor
