/*
 * Passes a control's changes on to its window, marking both the old and the new rectangle around a
 * move, and does nothing when the value is the same.
 */
#include "harbor/app/Control.h"

#include "harbor/app/Form.h"

namespace harbor {

void TControl::Invalidate() { InvalidateShowing(bounds_); }

void TControl::InvalidateShowing(const TRect& shown) {
  if (visible_) parent_.InvalidateRect({}, bounds_, Opaque() ? Erase::No : Erase::Yes, shown);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect bounds = Bounds(left, top, width, height);
  if (bounds == bounds_) return;
  Invalidate();
  bounds_ = bounds;
  Invalidate();
  parent_.ControlsChanged({});
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Marked before the flag changes, because a hidden control marks nothing.
  if (!visible) Invalidate();
  visible_ = visible;
  if (visible) Invalidate();
  parent_.ControlsChanged({});
}

}  // namespace harbor
