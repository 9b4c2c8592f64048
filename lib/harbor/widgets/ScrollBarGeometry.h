#pragma once

#include "harbor/graphics/Rect.h"
#include "harbor/widgets/ScrollInfo.h"

namespace harbor {

// The thickness of a classic scroll bar (and the side of its arrow buttons)
// at 96 pixels per inch.
constexpr int kScrollBarThickness = 16;
// The shortest a proportional thumb gets.
constexpr int kMinThumbLength = 8;

// The scroll bar thickness on a display of the given pixels per inch,
// rounded to nearest. Throws Exception for a value that is not positive.
int ScrollBarThickness(int pixels_per_inch);

enum class ScrollBarKind { Horizontal, Vertical };

// The parts of a bar, "less" towards the top or left.
enum class ScrollBarPart { None, LessArrow, MoreArrow, LessTrack, MoreTrack, Thumb };

// Where the parts of one bar lie in its bounds: an arrow button at each end,
// square while the bar is long enough and sharing the length equally when
// not; the track between them; and the thumb in the track, as long as the
// track times Page over the range (the bar's thickness when Page is 0), at
// least kMinThumbLength. A bar with nothing to scroll, or whose track is no
// longer than its thumb would be, has no thumb.
class ScrollBarGeometry {
 public:
  ScrollBarGeometry(const TRect& bounds, ScrollBarKind kind, const ScrollInfo& info);

  const TRect& Bounds() const { return bounds_; }
  ScrollBarKind Kind() const { return kind_; }
  const ScrollInfo& Info() const { return info_; }

  bool CanScroll() const { return info_.MaxPosition() > info_.Min; }

  TRect LessArrowRect() const { return Part(0, arrow_); }
  TRect MoreArrowRect() const { return Part(length_ - arrow_, length_); }
  TRect TrackRect() const { return Part(arrow_, length_ - arrow_); }
  bool HasThumb() const { return thumb_length_ > 0; }
  // Empty without a thumb.
  TRect ThumbRect() const;

  ScrollBarPart HitTest(TPoint point) const;

  // Thumb offsets count pixels from the start of the track. Offsets beyond
  // the thumb's travel and positions beyond the range are clamped. Without a
  // thumb every offset gives Min and every position 0.
  int ThumbOffsetForPosition(int position) const;
  int PositionForThumbOffset(int offset) const;
  int ThumbTravel() const { return HasThumb() ? TrackLength() - thumb_length_ : 0; }

 private:
  int TrackLength() const { return length_ - 2 * arrow_; }
  // A piece of the bar from along-offset from to to, across its whole
  // thickness.
  TRect Part(int from, int to) const;
  int AlongOffset(TPoint point) const;
  int ComputeThumbLength() const;

  TRect bounds_;
  ScrollBarKind kind_;
  ScrollInfo info_;
  int length_;     // along the bar
  int thickness_;  // across it
  int arrow_;
  int thumb_length_;
};

}  // namespace harbor
