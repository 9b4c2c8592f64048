#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/PixelScale.h"
#include "harbor/graphics/Rect.h"
#include "harbor/app/Component.h"
#include "harbor/app/RepaintQueue.h"

namespace harbor {

class TForm;

// A control drawn by its window, in the window's client coordinates. Moving,
// resizing, showing or hiding it marks what changes for the next repaint,
// but only while it is visible.
class TControl : public TComponent {
 public:
  explicit TControl(TForm& parent) : parent_(parent) {}

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }
  void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
  void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
  void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
  void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Paints the control into its window's pixels, which are scale of them to
  // a unit of its place, touching only clip (in those pixels).
  virtual void Paint(TBitmap& client, const TRect& clip, const PixelScale& scale) = 0;

  // Marks the whole control for repainting, if it is visible.
  void Invalidate();

  // Moves the control with its window's scrolling, which repaints the
  // window itself.
  void ScrollBy(int dx, int dy) { bounds_ = bounds_.Offset(dx, dy); }

 protected:
  // Marks the whole control for repainting, if it is visible; of it, only
  // shown can look different, and only that goes to the screen.
  void InvalidateShowing(const TRect& shown);
  // Whether the control paints every pixel of its rectangle.
  virtual bool Opaque() const { return false; }

 private:
  TForm& parent_;
  TRect bounds_;
  bool visible_ = true;
};

}  // namespace harbor
