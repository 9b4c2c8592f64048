#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "harbor/app/AutoScroll.h"
#include "harbor/display/Display.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/widgets/ScrollBarGeometry.h"

namespace harbor {

class MessageLoop;
class TTimer;

// A window's scroll bars: where they are, how they look, and what the mouse
// and the wheel do to them, with the timer that repeats a held arrow or
// track. The window moves its controls when told the position changed.
class FormScrollBars {
 public:
  // Told that the position changed and the controls move by (dx, dy).
  using Scrolled = std::function<void(int dx, int dy)>;

  FormScrollBars(MessageLoop& loop, Scrolled scrolled);
  ~FormScrollBars();
  FormScrollBars(const FormScrollBars&) = delete;
  FormScrollBars& operator=(const FormScrollBars&) = delete;

  const ScrollLayout& Layout() const { return layout_; }

  // Lays the bars out again for a client area of that size and controls
  // reaching to extent (from the unscrolled origin). Returns how far the
  // controls move as the positions are clamped.
  TPoint Relayout(TSize client, TSize extent, int thickness);
  // Scrolls as the user does with the bars; positions are clamped.
  void ScrollTo(int horz_position, int vert_position);

  void HandleMouse(const DisplayEvent& event);
  void HandleWheel(const DisplayEvent& event);

  // The bars are painted again at the next paint, changed or not.
  void Invalidate();
  // Whether the bars may have changed since they were last painted.
  bool Dirty() const { return dirty_; }
  bool Changed() const { return dirty_ && painted_ != layout_; }
  // Where bars were last painted that the controls now show.
  std::vector<TRect> Uncovered() const;
  // Paints the bars into client, scale of its pixels a unit of their
  // layout, and adds what they cover there to changed.
  void Paint(TBitmap& client, std::vector<TRect>& changed, const PixelScale& scale);
  // The bars are as painted (or as they were, where they had not changed).
  void Settled() { dirty_ = false; }

 private:
  TRect HorzBarRect() const;
  TRect VertBarRect() const;
  ScrollBarGeometry BarGeometry(ScrollBarKind kind, const PixelScale& scale = {}) const;
  void PressBar(ScrollBarKind kind, ScrollBarPart part, TPoint point);
  void StepBar(ScrollBarKind kind, ScrollBarPart part);
  void DragThumb(TPoint point);
  void ReleaseBar();
  void ScrollAxisTo(ScrollBarKind kind, int position);

  MessageLoop& loop_;
  Scrolled scrolled_;
  TSize client_;
  ScrollLayout layout_;
  bool dirty_ = false;
  // The bars as last painted; none before the first paint.
  std::optional<ScrollLayout> painted_;
  // The mouse on a bar: which part it holds down, where it grabbed the
  // thumb, and the timer that repeats a held arrow or track.
  ScrollBarKind held_bar_ = ScrollBarKind::Horizontal;
  ScrollBarPart held_part_ = ScrollBarPart::None;
  int grab_offset_ = 0;
  std::unique_ptr<TTimer> repeat_;
};

}  // namespace harbor
