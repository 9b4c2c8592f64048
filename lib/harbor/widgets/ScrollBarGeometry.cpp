/*
 * Turns a bar's bounds and scroll range into pixel positions along the bar, and back again. The
 * constructor fixes the arrow and thumb lengths once; drawing rectangles, hit tests and
 * conversions all derive from them, so they agree with each other. Lengths are measured along the
 * bar whatever its direction, and only Part and AlongOffset translate between that and picture
 * coordinates. Having a thumb guarantees both something to scroll and room to move, which the
 * conversions rely on when they divide.
 */
#include "harbor/widgets/ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "harbor/core/Exceptions.h"
#include "harbor/graphics/PixelsPerInch.h"

namespace harbor {

namespace {

// a × b / c for non-negative values, rounded to nearest, without overflow.
std::int64_t MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  return (a * b + c / 2) / c;
}

}  // namespace

int ScrollBarThickness(int pixels_per_inch) {
  if (pixels_per_inch <= 0)
    throw Exception("Invalid pixels per inch: " + std::to_string(pixels_per_inch));
  // At 120 pixels per inch this gives 20; the lower bound of 1 keeps a bar visible at tiny
  // resolutions, where rounding would give 0.
  return int(std::max<std::int64_t>(1, MulDivRound(kScrollBarThickness, pixels_per_inch, kDesignPixelsPerInch)));
}

// The members are initialised in their declared order, and thumb_length_ must stay last because
// ComputeThumbLength reads info_, length_, thickness_ and arrow_. Inverted bounds count as length
// or thickness 0.
ScrollBarGeometry::ScrollBarGeometry(const TRect& bounds, ScrollBarKind kind,
                                     const ScrollInfo& info)
    : bounds_(bounds),
      kind_(kind),
      info_(info),
      length_(std::max(0, kind == ScrollBarKind::Horizontal ? bounds.Width() : bounds.Height())),
      thickness_(std::max(0, kind == ScrollBarKind::Horizontal ? bounds.Height() : bounds.Width())),
      arrow_(std::min(thickness_, length_ / 2)),
      thumb_length_(ComputeThumbLength()) {}

// For a bar 200 long and 16 thick, the track is 168; with Min 0, Max 99 and Page 25 the thumb is
// 168 * 25 / 100 = 42.
int ScrollBarGeometry::ComputeThumbLength() const {
  if (!CanScroll()) return 0;
  const int track = TrackLength();
  const std::int64_t extent = info_.Extent();
  const int proportional =
      info_.Page > 0 ? int(MulDivRound(track, std::min<std::int64_t>(info_.Page, extent), extent))
                     : thickness_;
  const int length = std::max(proportional, kMinThumbLength);
  // A thumb that just fills the track is dropped too, so ThumbTravel is at least 1 whenever there
  // is a thumb.
  return length < track ? length : 0;
}

TRect ScrollBarGeometry::Part(int from, int to) const {
  if (kind_ == ScrollBarKind::Horizontal)
    return {bounds_.Left + from, bounds_.Top, bounds_.Left + to, bounds_.Bottom};
  return {bounds_.Left, bounds_.Top + from, bounds_.Right, bounds_.Top + to};
}

TRect ScrollBarGeometry::ThumbRect() const {
  if (!HasThumb()) return {};
  const int start = arrow_ + ThumbOffsetForPosition(info_.Position);
  return Part(start, start + thumb_length_);
}

int ScrollBarGeometry::AlongOffset(TPoint point) const {
  return kind_ == ScrollBarKind::Horizontal ? point.X - bounds_.Left : point.Y - bounds_.Top;
}

ScrollBarPart ScrollBarGeometry::HitTest(TPoint point) const {
  if (!bounds_.Contains(point.X, point.Y)) return ScrollBarPart::None;
  const int along = AlongOffset(point);
  // The arrows are tested first and the ends are exclusive, so each later test needs to check only
  // the far edge of its part.
  if (along < arrow_) return ScrollBarPart::LessArrow;
  if (along >= length_ - arrow_) return ScrollBarPart::MoreArrow;
  if (!HasThumb()) return ScrollBarPart::None;
  const int thumb_start = arrow_ + ThumbOffsetForPosition(info_.Position);
  if (along < thumb_start) return ScrollBarPart::LessTrack;
  if (along < thumb_start + thumb_length_) return ScrollBarPart::Thumb;
  return ScrollBarPart::MoreTrack;
}

int ScrollBarGeometry::ThumbOffsetForPosition(int position) const {
  if (!HasThumb()) return 0;
  // The subtraction is done in 64 bits because Max and Min may lie further apart than an int can
  // hold.
  const std::int64_t steps = std::int64_t(info_.MaxPosition()) - info_.Min;
  const std::int64_t from_min = std::int64_t(info_.ClampPosition(position)) - info_.Min;
  return int(MulDivRound(from_min, ThumbTravel(), steps));
}

int ScrollBarGeometry::PositionForThumbOffset(int offset) const {
  if (!HasThumb()) return info_.Min;
  const std::int64_t steps = std::int64_t(info_.MaxPosition()) - info_.Min;
  const int travel = ThumbTravel();
  // With 75 steps and a travel of 126, offset 42 gives position 25. Both ends are exact: offset 0
  // gives Min and full travel gives MaxPosition(). When there are more steps than pixels, some
  // positions cannot be reached by an offset.
  return int(info_.Min + MulDivRound(std::clamp(offset, 0, travel), steps, travel));
}

}  // namespace harbor
