#pragma once

#include <array>
#include <cstddef>

#include "harbor/graphics/Rect.h"

namespace harbor {

// A few rectangles, at most kMost, of a small number of pieces.
struct RectPieces {
  static constexpr std::size_t kMost = 16;
  std::array<TRect, kMost> Items{};
  std::size_t Count = 0;

  const TRect* begin() const { return Items.data(); }
  const TRect* end() const { return Items.data() + Count; }
};

// What a picture knows to be white: a few rectangles of it, each of white
// pixels alone. A copy that reads beyond its source fills the part of the
// destination it reads there with white, and a part that is white already
// need not be filled again: the buffer under a large ship, most of which
// lies outside the sea it holds, is then filled once, not on every tick.
// Forgetting a rectangle is always safe, so the region keeps only what is
// simple to keep: each rectangle a write cuts into keeps its largest part.
class WhiteRegion {
 public:
  static constexpr std::size_t kMost = 4;

  // The pixels may have changed anywhere.
  void Forget() { count_ = 0; }
  // The pixels of written hold anything now.
  void Written(const TRect& written);
  // The pixels of whitened are white now.
  void Whitened(const TRect& whitened);

  // The parts of wanted not known to be white. Where they would be too
  // many pieces to keep apart, wanted itself.
  RectPieces Unknown(const TRect& wanted) const;

  const TRect* begin() const { return rects_.data(); }
  const TRect* end() const { return rects_.data() + count_; }

 private:
  void Remove(std::size_t index);

  std::array<TRect, kMost> rects_{};
  std::size_t count_ = 0;
};

// What is left of from once cut is taken out: up to four rectangles, the
// bands above and below cut, then the parts left and right of it.
RectPieces Subtract(const TRect& from, const TRect& cut);

}  // namespace harbor
