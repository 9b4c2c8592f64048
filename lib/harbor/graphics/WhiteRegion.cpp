/*
 * Tracks a picture's white pixels as a short list that may miss some but must not claim one that
 * isn't white. Written shrinks entries, Whitened adds or joins them, and Unknown takes them out of
 * a wanted rectangle to give what can't be assumed white. Both shrinking and asking rest on
 * Subtract, whose pieces don't overlap.
 */
#include "harbor/graphics/WhiteRegion.h"

#include <algorithm>
#include <cstdint>

namespace harbor {

namespace {

std::int64_t AreaOf(const TRect& r) {
  return r.IsEmpty() ? 0 : std::int64_t(r.Width()) * r.Height();
}

bool Covers(const TRect& outer, const TRect& inner) {
  return inner.IsEmpty() || (outer.Left <= inner.Left && outer.Top <= inner.Top &&
                             outer.Right >= inner.Right && outer.Bottom >= inner.Bottom);
}

void Push(RectPieces& pieces, const TRect& r) {
  if (!r.IsEmpty() && pieces.Count < RectPieces::kMost) pieces.Items[pieces.Count++] = r;
}

}  // namespace

RectPieces Subtract(const TRect& from, const TRect& cut) {
  RectPieces pieces;
  const TRect common = from.Intersect(cut);
  if (common.IsEmpty()) {
    Push(pieces, from);
    return pieces;
  }
  // The bands above and below take the full width, so the side pieces span the common rows alone.
  // Cutting (2, 2, 4, 4) from (0, 0, 10, 10) leaves areas 20, 60, 4 and 12.
  Push(pieces, {from.Left, from.Top, from.Right, common.Top});
  Push(pieces, {from.Left, common.Bottom, from.Right, from.Bottom});
  Push(pieces, {from.Left, common.Top, common.Left, common.Bottom});
  Push(pieces, {common.Right, common.Top, from.Right, common.Bottom});
  return pieces;
}

void WhiteRegion::Remove(std::size_t index) {
  // The last entry fills the gap, so a loop that removes must look at the same index again.
  rects_[index] = rects_[count_ - 1];
  --count_;
}

void WhiteRegion::Written(const TRect& written) {
  for (std::size_t i = 0; i < count_;) {
    if (!rects_[i].Intersects(written)) {
      ++i;
      continue;
    }
    const RectPieces left = Subtract(rects_[i], written);
    const TRect* largest = std::max_element(
        left.begin(), left.end(), [](const TRect& a, const TRect& b) { return AreaOf(a) < AreaOf(b); });
    if (largest == left.end()) {
      Remove(i);
      continue;
    }
    rects_[i++] = *largest;
  }
}

// A whitened rectangle that extends a known one along a whole side makes
// one rectangle of the two, as a ship's buffer grows its white part by a
// column a tick.
void WhiteRegion::Whitened(const TRect& whitened) {
  if (whitened.IsEmpty()) return;
  TRect grown = whitened;
  for (std::size_t i = 0; i < count_;) {
    const TRect& known = rects_[i];
    if (Covers(known, grown)) return;
    // The rectangle holding both is no larger than the two: they are one.
    const bool one_rectangle = AreaOf(known.Union(grown)) ==
                               AreaOf(known) + AreaOf(grown) - AreaOf(known.Intersect(grown));
    // Known (0, 0, 10, 5) and grown (10, 0, 11, 5) join: 55 = 50 + 5 - 0.
    if (one_rectangle) {
      // known refers to the slot Remove overwrites, so the union is taken first.
      grown = grown.Union(known);
      Remove(i);
      // The larger rectangle may now join entries already passed over.
      i = 0;
      continue;
    }
    ++i;
  }
  if (count_ < kMost) {
    rects_[count_++] = grown;
    return;
  }
  // The list is full here, so the whole array holds live entries.
  const auto smallest = std::min_element(
      rects_.begin(), rects_.end(), [](const TRect& a, const TRect& b) { return AreaOf(a) < AreaOf(b); });
  if (AreaOf(*smallest) < AreaOf(grown)) *smallest = grown;
}

RectPieces WhiteRegion::Unknown(const TRect& wanted) const {
  RectPieces unknown;
  Push(unknown, wanted);
  for (const TRect& known : *this) {
    RectPieces cut;
    for (const TRect& piece : unknown) {
      const RectPieces left = Subtract(piece, known);
      // Checked before pushing, as Push drops what doesn't fit and a dropped piece would pass for
      // white.
      if (cut.Count + left.Count > RectPieces::kMost) {
        RectPieces whole;
        Push(whole, wanted);
        return whole;
      }
      for (const TRect& part : left) Push(cut, part);
    }
    unknown = cut;
  }
  return unknown;
}

}  // namespace harbor
