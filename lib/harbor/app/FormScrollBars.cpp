#include <algorithm>

#include "harbor/graphics/Blit.h"
#include "harbor/app/Application.h"
#include "harbor/app/Form.h"
#include "harbor/widgets/ScrollBarView.h"
#include "harbor/app/Timer.h"

// The form's scroll bars: where they are, how they look, and what the mouse
// and the wheel do to them.
namespace harbor {

namespace {

// How far an arrow click and one notch of the wheel scroll.
constexpr int kLineStep = 8;
constexpr int kWheelStep = 3 * kLineStep;
// A held arrow or track repeats after a pause, then steadily.
constexpr unsigned kRepeatDelay = 400;
constexpr unsigned kRepeatInterval = 50;

ScrollInfo InfoOf(const ScrollAxis& axis) {
  return {0, std::max(0, axis.Range - 1), axis.Page, axis.Position};
}

TPoint Along(ScrollBarKind kind, TPoint point) {
  return kind == ScrollBarKind::Horizontal ? TPoint{point.X, 0} : TPoint{0, point.Y};
}

}  // namespace

int TForm::BarThickness() const {
  return ScrollBarThickness(application_.GetDisplay().PixelsPerInch());
}

TRect TForm::HorzBarRect() const {
  if (!scroll_.Horz.Visible) return {};
  return {0, scroll_.ControlArea.Bottom, scroll_.ControlArea.Right, client_.Height()};
}

TRect TForm::VertBarRect() const {
  if (!scroll_.Vert.Visible) return {};
  return {scroll_.ControlArea.Right, 0, client_.Width(), scroll_.ControlArea.Bottom};
}

ScrollBarGeometry TForm::BarGeometry(ScrollBarKind kind) const {
  if (kind == ScrollBarKind::Horizontal)
    return ScrollBarGeometry(HorzBarRect(), kind, InfoOf(scroll_.Horz));
  return ScrollBarGeometry(VertBarRect(), kind, InfoOf(scroll_.Vert));
}

void TForm::PaintScrollBars() {
  for (const ScrollBarKind kind : {ScrollBarKind::Horizontal, ScrollBarKind::Vertical}) {
    const ScrollBarGeometry bar = BarGeometry(kind);
    if (bar.Bounds().IsEmpty()) continue;
    PaintScrollBar(client_, bar, held_bar_ == kind ? held_part_ : ScrollBarPart::None);
  }
  if (scroll_.Horz.Visible && scroll_.Vert.Visible)
    PaintScrollCorner(client_, {scroll_.ControlArea.Right, scroll_.ControlArea.Bottom,
                                client_.Width(), client_.Height()});
}

void TForm::ScrollAxisTo(ScrollBarKind kind, int position) {
  if (kind == ScrollBarKind::Horizontal)
    ScrollTo(position, scroll_.Vert.Position);
  else
    ScrollTo(scroll_.Horz.Position, position);
}

void TForm::HandleMouse(const DisplayEvent& event) {
  const TPoint point{event.X, event.Y};
  if (event.Kind == EventKind::MouseUp) return ReleaseBar();
  if (event.Kind == EventKind::MouseMove) {
    if (held_part_ == ScrollBarPart::Thumb) DragThumb(point);
    return;
  }
  if (event.Button != MouseButton::Left) return;
  for (const ScrollBarKind kind : {ScrollBarKind::Horizontal, ScrollBarKind::Vertical}) {
    const ScrollBarGeometry bar = BarGeometry(kind);
    const ScrollBarPart part = bar.HitTest(point);
    if (part != ScrollBarPart::None && bar.CanScroll()) return PressBar(kind, part, point);
  }
}

void TForm::PressBar(ScrollBarKind kind, ScrollBarPart part, TPoint point) {
  held_bar_ = kind;
  held_part_ = part;
  RepaintBars();
  if (part == ScrollBarPart::Thumb) {
    const ScrollBarGeometry bar = BarGeometry(kind);
    const TPoint along = Along(kind, point);
    const TRect thumb = bar.ThumbRect();
    grab_offset_ = kind == ScrollBarKind::Horizontal ? along.X - thumb.Left : along.Y - thumb.Top;
    return;
  }
  StepBar(kind, part);
  repeat_ = std::make_unique<TTimer>(Loop());
  repeat_->SetInterval(kRepeatDelay);
  repeat_->SetOnTimer([this](TObject&) {
    repeat_->SetInterval(kRepeatInterval);
    StepBar(held_bar_, held_part_);
  });
}

void TForm::StepBar(ScrollBarKind kind, ScrollBarPart part) {
  const ScrollAxis& axis = kind == ScrollBarKind::Horizontal ? scroll_.Horz : scroll_.Vert;
  const int page = std::max(kLineStep, axis.Page - kLineStep);
  switch (part) {
    case ScrollBarPart::LessArrow: return ScrollAxisTo(kind, axis.Position - kLineStep);
    case ScrollBarPart::MoreArrow: return ScrollAxisTo(kind, axis.Position + kLineStep);
    case ScrollBarPart::LessTrack: return ScrollAxisTo(kind, axis.Position - page);
    case ScrollBarPart::MoreTrack: return ScrollAxisTo(kind, axis.Position + page);
    default: return;
  }
}

void TForm::DragThumb(TPoint point) {
  const ScrollBarGeometry bar = BarGeometry(held_bar_);
  const TPoint along = Along(held_bar_, point);
  const TRect track = bar.TrackRect();
  const int offset = held_bar_ == ScrollBarKind::Horizontal ? along.X - track.Left - grab_offset_
                                                            : along.Y - track.Top - grab_offset_;
  ScrollAxisTo(held_bar_, bar.PositionForThumbOffset(offset));
}

void TForm::ReleaseBar() {
  if (held_part_ == ScrollBarPart::None) return;
  held_part_ = ScrollBarPart::None;
  repeat_.reset();
  RepaintBars();
}

void TForm::HandleWheel(const DisplayEvent& event) {
  // The wheel scrolls up and down; with shift held, or with no vertical bar,
  // left and right.
  const bool sideways = event.Shift || event.WheelX != 0 || !scroll_.Vert.Visible;
  const int notches = event.WheelX != 0 ? event.WheelX : -event.WheelY;
  ScrollAxisTo(sideways ? ScrollBarKind::Horizontal : ScrollBarKind::Vertical,
               (sideways ? scroll_.Horz.Position : scroll_.Vert.Position) + notches * kWheelStep);
}

}  // namespace harbor
