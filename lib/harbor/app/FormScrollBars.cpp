/*
 * Keeps a window's scroll positions, turns mouse and wheel input into new ones, and paints the
 * bars. User input ends in ScrollTo, which clamps and reports the movement through scrolled_,
 * while Relayout clamps after a size change and returns the movement to its caller. Both give old
 * position minus new, the distance the controls must travel. layout_ is the current state and
 * painted_ the one last drawn; comparing them tells whether to paint again and what the bars have
 * uncovered.
 */
#include "harbor/app/FormScrollBars.h"

#include <algorithm>

#include "harbor/app/Timer.h"
#include "harbor/widgets/ScrollBarView.h"

namespace harbor {

namespace {

// How far an arrow click and one notch of the wheel scroll.
constexpr int kLineStep = 8;
constexpr int kWheelStep = 3 * kLineStep;
// A held arrow or track repeats after a pause, then steadily.
constexpr unsigned kRepeatDelay = 400;
constexpr unsigned kRepeatInterval = 50;

// Keeps only the coordinate that runs along the bar, so straying across it during a drag makes no
// difference.
TPoint Along(ScrollBarKind kind, TPoint point) {
  return kind == ScrollBarKind::Horizontal ? TPoint{point.X, 0} : TPoint{0, point.Y};
}

}  // namespace

FormScrollBars::FormScrollBars(MessageLoop& loop, Scrolled scrolled)
    : loop_(loop), scrolled_(std::move(scrolled)) {}

// Defined here because the header only declares TTimer, and destroying repeat_ needs the complete
// type.
FormScrollBars::~FormScrollBars() = default;

TPoint FormScrollBars::Relayout(TSize client, TSize extent, int thickness) {
  const ScrollLayout old = layout_;
  client_ = client;
  layout_ =
      LayoutScrollBars(client, extent, thickness, old.Horz.Info.Position, old.Vert.Info.Position);
  // Bars that come and go are settled when the window is next painted, so a
  // bar that went and came back within one handler costs nothing.
  dirty_ = true;
  // A position clamped from 40 to 10 returns 30, so the controls move 30 right or down. scrolled_
  // is not called; the caller does the moving.
  return {old.Horz.Info.Position - layout_.Horz.Info.Position,
          old.Vert.Info.Position - layout_.Vert.Info.Position};
}

void FormScrollBars::ScrollTo(int horz_position, int vert_position) {
  const int horz = layout_.Horz.ClampPosition(horz_position);
  const int vert = layout_.Vert.ClampPosition(vert_position);
  const int dx = layout_.Horz.Info.Position - horz;
  const int dy = layout_.Vert.Info.Position - vert;
  if (!dx && !dy) return;
  // The new positions are stored before the callback, so a window that reads Layout() while moving
  // its controls sees them.
  layout_.Horz.Info.Position = horz;
  layout_.Vert.Info.Position = vert;
  scrolled_(dx, dy);
}

void FormScrollBars::Invalidate() {
  // With no painted layout to compare against, Changed() is true even if the layout is the same,
  // and Uncovered() has nothing to report.
  painted_.reset();
  dirty_ = true;
}

TRect FormScrollBars::HorzBarRect() const {
  if (!layout_.Horz.Visible) return {};
  // The bar stops at the control area's right edge, leaving the corner free when both bars show.
  // For a 200 by 100 client with a control area of 184 by 84, this is {0, 84, 184, 100} and the
  // vertical bar {184, 0, 200, 84}.
  return {0, layout_.ControlArea.Bottom, layout_.ControlArea.Right, client_.Height};
}

TRect FormScrollBars::VertBarRect() const {
  if (!layout_.Vert.Visible) return {};
  return {layout_.ControlArea.Right, 0, client_.Width, layout_.ControlArea.Bottom};
}

ScrollBarGeometry FormScrollBars::BarGeometry(ScrollBarKind kind, const PixelScale& scale) const {
  if (kind == ScrollBarKind::Horizontal)
    return ScrollBarGeometry(scale.Device(HorzBarRect()), kind, layout_.Horz.Info);
  return ScrollBarGeometry(scale.Device(VertBarRect()), kind, layout_.Vert.Info);
}

// Where a bar was painted and the controls now show, they are painted anew.
std::vector<TRect> FormScrollBars::Uncovered() const {
  if (!painted_) return {};
  const TRect was_area = painted_->ControlArea;
  // These strips are everything outside the old control area. If that was 184 by 84 in a 200 by
  // 100 client and the horizontal bar has gone, the area is now 184 by 100: the right strip misses
  // it, and the lower one yields {0, 84, 184, 100}.
  const TRect right = {was_area.Right, 0, client_.Width, client_.Height};
  const TRect below = {0, was_area.Bottom, client_.Width, client_.Height};
  std::vector<TRect> uncovered;
  for (const TRect& strip : {right, below}) {
    const TRect shown = strip.Intersect(layout_.ControlArea);
    if (!shown.IsEmpty()) uncovered.push_back(shown);
  }
  return uncovered;
}

// At another scale the bars are laid out again in device pixels, so that
// their arrows and bevels are drawn at the screen's resolution.
void FormScrollBars::Paint(TBitmap& client, std::vector<TRect>& changed,
                           const PixelScale& scale) {
  for (const ScrollBarKind kind : {ScrollBarKind::Horizontal, ScrollBarKind::Vertical}) {
    const ScrollBarGeometry bar = BarGeometry(kind, scale);
    // A hidden bar has an empty rectangle and is skipped.
    if (bar.Bounds().IsEmpty()) continue;
    PaintScrollBar(client, bar, held_bar_ == kind ? held_part_ : ScrollBarPart::None);
  }
  if (layout_.Horz.Visible && layout_.Vert.Visible)
    PaintScrollCorner(client, scale.Device(TRect{layout_.ControlArea.Right, layout_.ControlArea.Bottom,
                                                 client_.Width, client_.Height}));
  for (const TRect& bar : {HorzBarRect(), VertBarRect()})
    if (!bar.IsEmpty()) changed.push_back(scale.Device(bar));
  // From here on Changed() and Uncovered() compare against this layout.
  painted_ = layout_;
}

void FormScrollBars::ScrollAxisTo(ScrollBarKind kind, int position) {
  // The other axis is passed its current position, so it does not move.
  if (kind == ScrollBarKind::Horizontal)
    ScrollTo(position, layout_.Vert.Info.Position);
  else
    ScrollTo(layout_.Horz.Info.Position, position);
}

void FormScrollBars::HandleMouse(const DisplayEvent& event) {
  const TPoint point{event.X, event.Y};
  if (event.Kind == EventKind::MouseUp) return ReleaseBar();
  if (event.Kind == EventKind::MouseMove) {
    // Movement matters only while the thumb is held; a held arrow or track is repeated by the
    // timer.
    if (held_part_ == ScrollBarPart::Thumb) DragThumb(point);
    return;
  }
  if (event.Button != MouseButton::Left) return;
  for (const ScrollBarKind kind : {ScrollBarKind::Horizontal, ScrollBarKind::Vertical}) {
    const ScrollBarGeometry bar = BarGeometry(kind);
    const ScrollBarPart part = bar.HitTest(point);
    // A press on a bar with nowhere to scroll is ignored, so it never looks held and starts no
    // timer.
    if (part != ScrollBarPart::None && bar.CanScroll()) return PressBar(kind, part, point);
  }
}

void FormScrollBars::PressBar(ScrollBarKind kind, ScrollBarPart part, TPoint point) {
  held_bar_ = kind;
  held_part_ = part;
  // The held part is drawn differently though the layout is unchanged, so the repaint must be
  // forced.
  Invalidate();
  if (part == ScrollBarPart::Thumb) {
    const ScrollBarGeometry bar = BarGeometry(kind);
    const TPoint along = Along(kind, point);
    const TRect thumb = bar.ThumbRect();
    // Remembers how far into the thumb the mouse took hold, so that DragThumb keeps that point
    // under the pointer instead of making the thumb jump.
    grab_offset_ = kind == ScrollBarKind::Horizontal ? along.X - thumb.Left : along.Y - thumb.Top;
    return;
  }
  // The first step comes at once; the timer adds the rest. Each tick sets the short interval, so
  // only the first wait is the long one.
  StepBar(kind, part);
  repeat_ = std::make_unique<TTimer>(loop_);
  repeat_->SetInterval(kRepeatDelay);
  repeat_->SetOnTimer([this](TObject&) {
    repeat_->SetInterval(kRepeatInterval);
    StepBar(held_bar_, held_part_);
  });
}

void FormScrollBars::StepBar(ScrollBarKind kind, ScrollBarPart part) {
  const ScrollInfo& info = (kind == ScrollBarKind::Horizontal ? layout_.Horz : layout_.Vert).Info;
  // A track click leaves one line step of the old page in view, but moves at least one line step:
  // a page of 100 gives 92, a page of 10 gives 8.
  const int page = std::max(kLineStep, info.Page - kLineStep);
  switch (part) {
    case ScrollBarPart::LessArrow: return ScrollAxisTo(kind, info.Position - kLineStep);
    case ScrollBarPart::MoreArrow: return ScrollAxisTo(kind, info.Position + kLineStep);
    case ScrollBarPart::LessTrack: return ScrollAxisTo(kind, info.Position - page);
    case ScrollBarPart::MoreTrack: return ScrollAxisTo(kind, info.Position + page);
    default: return;
  }
}

void FormScrollBars::DragThumb(TPoint point) {
  const ScrollBarGeometry bar = BarGeometry(held_bar_);
  const TPoint along = Along(held_bar_, point);
  const TRect track = bar.TrackRect();
  // The thumb's wanted start, measured from the track's. With the track at 16 and a thumb at 30
  // grabbed at 35, the grab offset is 5; moving the mouse to 55 gives 55 - 16 - 5 = 34, which is
  // 20 more than the thumb's earlier 14.
  const int offset = held_bar_ == ScrollBarKind::Horizontal ? along.X - track.Left - grab_offset_
                                                            : along.Y - track.Top - grab_offset_;
  ScrollAxisTo(held_bar_, bar.PositionForThumbOffset(offset));
}

void FormScrollBars::ReleaseBar() {
  // A button released without a bar held must not cause a repaint.
  if (held_part_ == ScrollBarPart::None) return;
  held_part_ = ScrollBarPart::None;
  repeat_.reset();
  Invalidate();
}

void FormScrollBars::HandleWheel(const DisplayEvent& event) {
  // The wheel scrolls up and down; with shift held, or with no vertical bar,
  // left and right.
  const bool sideways = event.Shift || event.WheelX != 0 || !layout_.Vert.Visible;
  // Sideways movement wins over WheelY when both are present. WheelY is negated because positive
  // notches scroll up: one notch up at position 40 asks for 40 - 24 = 16. ScrollTo clamps any
  // overshoot.
  const int notches = event.WheelX != 0 ? event.WheelX : -event.WheelY;
  ScrollAxisTo(sideways ? ScrollBarKind::Horizontal : ScrollBarKind::Vertical,
               (sideways ? layout_.Horz : layout_.Vert).Info.Position + notches * kWheelStep);
}

}  // namespace harbor
