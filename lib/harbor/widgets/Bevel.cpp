/*
 * Builds the raised, pushed and framed looks from one-pixel strips and flat fills, each cut to
 * clip before it is drawn. Edge3D is the shared piece: a frame is an edge in a single colour, a
 * raised face nests two edges around a fill, and a pushed face is a frame around a fill. The focus
 * rectangle instead plots separate pixels, found by numbering the outline from the top-left
 * corner.
 */
#include "harbor/widgets/Bevel.h"

#include "harbor/graphics/Blit.h"

namespace harbor::bevel {

namespace {

void Fill(TBitmap& target, const TRect& rect, TColor color, const TRect& clip) {
  blit::Fill(target, rect.Intersect(clip), PixelOf(color));
}

// The step-th pixel of rect's outline, clockwise from the top-left corner.
TPoint OutlinePoint(const TRect& r, int step) {
  // For 5 by 4, steps 0-4 run along the top, 5-7 down the right, 8-11 back along the bottom and
  // 12-13 up the left, so no corner is counted twice.
  const int w = r.Width();
  const int h = r.Height();
  if (step < w) return {r.Left + step, r.Top};
  step -= w;
  if (step < h - 1) return {r.Right - 1, r.Top + 1 + step};
  step -= h - 1;
  if (step < w - 1) return {r.Right - 2 - step, r.Bottom - 1};
  step -= w - 1;
  return {r.Left, r.Bottom - 2 - step};
}

}  // namespace

void Frame(TBitmap& target, const TRect& rect, TColor color, const TRect& clip) {
  Edge3D(target, rect, color, color, clip);
}

void Edge3D(TBitmap& target, const TRect& rect, TColor top_left, TColor bottom_right,
            const TRect& clip) {
  if (rect.IsEmpty()) return;
  Fill(target, Rect(rect.Left, rect.Top, rect.Right - 1, rect.Top + 1), top_left, clip);
  Fill(target, Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom - 1), top_left, clip);
  // The first two strips stop one pixel short, which leaves the top-right and bottom-left corners
  // to bottom_right.
  Fill(target, Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), bottom_right, clip);
  Fill(target, Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), bottom_right, clip);
}

void Raised(TBitmap& target, const TRect& rect, Edge edge, const TRect& clip) {
  const bool push = edge == Edge::PushButton;
  // The two styles swap only their light colours between the rings; the dark ones stay where they
  // are.
  Edge3D(target, rect, push ? clBtnHighlight : cl3DLight, cl3DDkShadow, clip);
  Edge3D(target, rect.Inset(1), push ? cl3DLight : clBtnHighlight, clBtnShadow, clip);
  Fill(target, rect.Inset(2), clBtnFace, clip);
}

void Pushed(TBitmap& target, const TRect& rect, const TRect& clip) {
  Frame(target, rect, clBtnShadow, clip);
  Fill(target, rect.Inset(1), clBtnFace, clip);
}

void FocusRect(TBitmap& target, const TRect& rect, const TRect& clip) {
  if (rect.IsEmpty()) return;
  const Pixel dot = PixelOf(clBlack);
  // Walking the outline once keeps the dots evenly spaced round the corners.
  const int w = rect.Width();
  const int h = rect.Height();
  // A rectangle one pixel wide or high has no opposite side: 1 by 5 has 5 outline pixels, where
  // the general formula would give 8 and walk back over them. Otherwise the count is even, so the
  // dots also stay evenly spaced where the walk closes.
  const int perimeter = w == 1 || h == 1 ? w * h : 2 * (w + h) - 4;
  for (int step = 0; step < perimeter; step += 2) {
    const TPoint p = OutlinePoint(rect, step);
    blit::PutPixel(target, p.X, p.Y, dot, clip);
  }
  target.Changed();
}

}  // namespace harbor::bevel
