/*
 * Runs a window from its creation to its closing: it keeps the form's settings, routes display
 * events and paints the result. Until CreateWindow sets handle_, the setters store their values
 * without touching the display. Changes to size, scrolling or controls pass through Layout and
 * InvalidateAll, which mark what is stale, and PaintPending later paints the marks into client_
 * and presents them. Layout and marks are in units, while client_ and the rectangles given to
 * Present are in device pixels.
 */
#include "harbor/app/Form.h"

#include <algorithm>

#include "harbor/app/Application.h"
#include "harbor/app/Timer.h"
#include "harbor/widgets/ScrollBarGeometry.h"

namespace harbor {

TForm::TForm(TApplication& application, std::string class_name)
    : application_(application),
      class_name_(std::move(class_name)),
      bars_(application.Loop(), [this](int dx, int dy) { Scrolled(dx, dy); }) {}

TForm::~TForm() {
  // Timers go first, so none can fire into a half-destroyed form.
  components_.clear();
  // A form whose window was never made still has a handle of 0. Otherwise the loop lets go of this
  // target before the display destroys the window.
  if (handle_) {
    Loop().RemoveWindow(handle_);
    application_.GetDisplay().DestroyWindow(handle_);
  }
}

MessageLoop& TForm::Loop() { return application_.Loop(); }

TTimer& TForm::AddTimer(Badge<FormReader>, std::string name) {
  auto timer = std::make_unique<TTimer>(Loop());
  // The reference outlives the move below, since only the pointer changes hands and the timer
  // stays where it is on the heap.
  TTimer& ref = *timer;
  ref.SetName(std::move(name));
  components_.push_back(std::move(timer));
  return ref;
}

void TForm::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  if (handle_) application_.GetDisplay().SetCaption(handle_, caption_);
}

void TForm::SetColor(TColor color) {
  color_ = color;
  InvalidateAll();
}

void TForm::SetAutoScroll(bool auto_scroll) {
  auto_scroll_ = auto_scroll;
  Layout();
}

void TForm::SetBounds(int left, int top, int width, int height) {
  bounds_ = Bounds(left, top, width, height);
  if (handle_) application_.GetDisplay().MoveWindow(handle_, left, top);
}

void TForm::CreateWindow(Badge<FormReader>) {
  Display& display = application_.GetDisplay();
  WindowParams params;
  params.Caption = caption_;
  params.Outer = bounds_;
  params.Sizeable = border_style_ == TBorderStyle::bsSizeable;
  params.ClassName = application_.Title();
  params.Icon = &application_.Icon();
  handle_ = display.CreateWindow(params);
  Loop().AddWindow(handle_, *this);
  // ResizeClient sizes the bitmap with this scale, so it is read first; handle_ must be set by
  // then too, as Layout returns at once without it.
  scale_ = display.Scale(handle_);
  ResizeClient(display.ClientSize(handle_));
}

// The layout is in units; the pixels are the device's, at the window's
// scale.
void TForm::ResizeClient(TSize size) {
  client_units_ = size;
  const TSize pixels = scale_.Device(size);
  client_.SetSize(pixels.Width, pixels.Height);
  Layout();
  InvalidateAll();
}

void TForm::Show(ShowState state) {
  visible_ = true;
  application_.GetDisplay().ShowWindow(handle_, state);
}

void TForm::Hide() {
  visible_ = false;
  application_.GetDisplay().HideWindow(handle_);
}

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) Loop().Guarded([&] { OnClose(*this, action); });
  if (action == TCloseAction::caNone) return;
  // For the main form every answer but caNone ends the application, so caMinimize has its effect
  // on other windows only.
  if (application_.MainForm() == this)
    application_.Terminate();
  else if (action == TCloseAction::caMinimize)
    application_.GetDisplay().ShowWindow(handle_, ShowState::Minimized);
  else
    Hide();
}

void TForm::InvalidateRect(Badge<TControl>, const TRect& rect, Erase erase, const TRect& shown) {
  repaint_.Mark(rect, erase, shown, ClientUnits());
}

void TForm::InvalidateAll() {
  repaint_.MarkAll(ClientUnits());
  // The bars are painted apart from the controls, and an unchanged layout would not redraw them,
  // so they are invalidated separately.
  bars_.Invalidate();
}

// Recomputes the scroll bars after the controls or the client area changed.
// The controls follow a clamped position at once, so a handler that reads a
// control's place right after hiding another sees where it now is.
void TForm::Layout() {
  if (!handle_) return;
  TSize extent;
  if (auto_scroll_) {
    const ScrollLayout& scroll = bars_.Layout();
    for (const TControl* control : controls_) {
      if (!control->Visible()) continue;
      // Control bounds already include the scrolling, so the position is added back to measure
      // from the unscrolled origin: a right edge at 260 with the bar at 40 counts as 300.
      extent.Width =
          std::max(extent.Width, control->BoundsRect().Right + scroll.Horz.Info.Position);
      extent.Height =
          std::max(extent.Height, control->BoundsRect().Bottom + scroll.Vert.Info.Position);
    }
  }
  const int thickness = ScrollBarThickness(application_.GetDisplay().PixelsPerInch());
  const TPoint moved = bars_.Relayout(client_units_, extent, thickness);
  if (moved.X || moved.Y) Scrolled(moved.X, moved.Y);
}

void TForm::Scrolled(int dx, int dy) {
  for (TControl* control : controls_) control->ScrollBy(dx, dy);
  InvalidateAll();
}

void TForm::HandleEvent(const DisplayEvent& event) {
  const bool takes_input = Loop().TakesInput(handle_);
  switch (event.Kind) {
    // Coming onto the screen makes a window active, whether or not the
    // window manager gives it the focus.
    case EventKind::Shown:
    case EventKind::Activated:
      if (takes_input)
        application_.FormActivated(*this);
      else
        application_.GetDisplay().FocusWindow(Loop().TopModal());
      break;
    case EventKind::CloseRequested:
      if (takes_input) Close();
      break;
    case EventKind::Resized:
      ResizeClient({event.Width, event.Height});
      break;
    case EventKind::Exposed:
      // client_ still holds what was painted, so it is presented again without repainting.
      repaint_.PresentAll();
      break;
    case EventKind::Rescaled:
      scale_ = application_.GetDisplay().Scale(handle_);
      // The size in units stays the same; the bitmap is resized because the same units now cover a
      // different number of pixels.
      ResizeClient(client_units_);
      repaint_.PresentAll();
      break;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
      if (takes_input) bars_.HandleMouse(event);
      break;
    case EventKind::Wheel:
      if (takes_input) bars_.HandleWheel(event);
      break;
    case EventKind::KeyDown:
      if (takes_input) HandleKey(event);
      break;
    default:
      break;
  }
}

void TForm::HandleKey(const DisplayEvent& event) {
  // Where no window manager turns the keyboard's close command into a close
  // request, the window sees the keys itself.
  if (event.KeyCode == Key::F4 && event.Alt) Close();
}

void TForm::PaintPending() {
  // Dirty is asked here, not Changed, so that a layout that ended up as it was painted still
  // reaches Settled below.
  if (!repaint_.Pending() && !bars_.Dirty()) return;
  const bool bars_changed = bars_.Changed();
  // Areas a bar has given up must be marked before PaintMarks runs, or the old bar would stay
  // visible there.
  if (bars_changed)
    for (const TRect& uncovered : bars_.Uncovered())
      repaint_.Mark(uncovered, Erase::Yes, uncovered, ClientUnits());
  std::vector<TRect> changed =
      repaint_.PaintMarks(client_, bars_.Layout().ControlArea, color_, controls_, scale_);
  if (bars_changed) bars_.Paint(client_, changed, scale_);
  bars_.Settled();
  // A request to present everything replaces the list with the whole bitmap, even when nothing was
  // repainted.
  if (repaint_.TakePresentAll()) changed.assign(1, client_.BoundsRect());
  if (!changed.empty()) application_.GetDisplay().Present(handle_, client_, changed);
}

}  // namespace harbor
