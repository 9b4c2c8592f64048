#pragma once

#include <span>
#include <vector>

#include "harbor/graphics/Rect.h"

namespace harbor {

// Whether the one rectangle holding both a and b covers at most a quarter
// more than the two do: painting or sending it once then costs less than
// the two apart, and where they overlap (a picture moved by a step) the
// pixels are not handled twice.
bool WorthMerging(const TRect& a, const TRect& b);

// Adds item to items, merged with every item already there that is worth
// merging with it, as it grows; join folds such an item into it. rect_of
// names an item's rectangle. Every list of changed rectangles in the layer,
// from the marks of a repaint to what a display sends, grows this way.
template <class Item, class RectOf, class Join>
void AddMerging(std::vector<Item>& items, Item item, RectOf rect_of, Join join) {
  for (auto other = items.begin(); other != items.end();) {
    if (!WorthMerging(rect_of(item), rect_of(*other))) {
      ++other;
      continue;
    }
    join(item, *other);
    other = items.erase(other);
  }
  items.push_back(std::move(item));
}

void AddMerging(std::vector<TRect>& rects, const TRect& rect);

// The changed rectangles within bounds, merged as AddMerging does. Together
// they never hold more pixels than bounds: ones that would are the one
// rectangle holding them all, so that they fit one copy of bounds' pixels
// packed one after the other.
std::vector<TRect> MergedWithin(std::span<const TRect> changed, const TRect& bounds);

}  // namespace harbor
