#include "harbor/app/Form.h"

#include <algorithm>

#include "harbor/graphics/Blit.h"
#include "harbor/app/Application.h"
#include "harbor/app/Timer.h"

namespace harbor {

TForm::TForm(TApplication& application, std::string class_name)
    : application_(application), class_name_(std::move(class_name)) {}

TForm::~TForm() {
  // Timers go first, so none can fire into a half-destroyed form.
  components_.clear();
  if (handle_) {
    Loop().RemoveWindow(handle_);
    application_.GetDisplay().DestroyWindow(handle_);
  }
}

MessageLoop& TForm::Loop() { return application_.Loop(); }

void TForm::AddComponent(std::unique_ptr<TComponent> component) {
  components_.push_back(std::move(component));
}

TTimer& TForm::AddTimer(Badge<FormReader>, std::string name) {
  auto timer = std::make_unique<TTimer>(Loop());
  TTimer& ref = *timer;
  ref.SetName(std::move(name));
  AddComponent(std::move(timer));
  return ref;
}

TComponent* TForm::FindComponent(std::string_view name) const {
  for (const auto& component : components_)
    if (component->Name() == name) return component.get();
  return nullptr;
}

const TNotifyEvent* TForm::FindNotifyHandler(Badge<FormReader>, const std::string& name) const {
  const auto found = notify_handlers_.find(name);
  return found == notify_handlers_.end() ? nullptr : &found->second;
}

const TCloseEvent* TForm::FindCloseHandler(Badge<FormReader>, const std::string& name) const {
  const auto found = close_handlers_.find(name);
  return found == close_handlers_.end() ? nullptr : &found->second;
}

bool TForm::BindField(Badge<FormReader>, TComponent& component) {
  const auto found = fields_.find(component.Name());
  return found == fields_.end() || found->second(component);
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
  handle_ = display.CreateWindow(params);
  Loop().AddWindow(handle_, *this);
  ResizeClient(display.ClientSize(handle_));
}

void TForm::ResizeClient(TSize size) {
  client_.SetSize(size.Width, size.Height);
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
  if (application_.MainForm() == this)
    application_.Terminate();
  else if (action == TCloseAction::caMinimize)
    application_.GetDisplay().ShowWindow(handle_, ShowState::Minimized);
  else
    Hide();
}

void TForm::InvalidateRect(const TRect& rect, Erase erase, const TRect& shown) {
  const TRect clipped = rect.Intersect(client_.BoundsRect());
  if (clipped.IsEmpty()) return;
  const TRect shown_clipped = shown.Intersect(clipped);
  for (Mark& mark : marks_) {
    if (mark.Rect == clipped) {
      if (erase == Erase::Yes) mark.Fill = Erase::Yes;
      mark.Shown = mark.Shown.Union(shown_clipped.IsEmpty() ? TRect{} : shown_clipped);
      return;
    }
  }
  marks_.push_back({clipped, erase, shown_clipped.IsEmpty() ? TRect{} : shown_clipped});
}

void TForm::InvalidateAll() {
  marks_.clear();
  InvalidateRect(client_.BoundsRect(), Erase::Yes);
  bars_dirty_ = true;
  painted_scroll_.reset();
}

// Recomputes the scroll bars after the controls or the client area changed.
// The controls follow a clamped position at once, so a handler that reads a
// control's place right after hiding another sees where it now is.
void TForm::Layout() {
  if (!handle_) return;
  TSize extent;
  if (auto_scroll_) {
    for (const TControl* control : controls_) {
      if (!control->Visible()) continue;
      extent.Width = std::max(extent.Width, control->BoundsRect().Right + scroll_.Horz.Position);
      extent.Height =
          std::max(extent.Height, control->BoundsRect().Bottom + scroll_.Vert.Position);
    }
  }
  const ScrollLayout old = scroll_;
  scroll_ = LayoutScrollBars({client_.Width(), client_.Height()}, extent, BarThickness(),
                             old.Horz.Position, old.Vert.Position);
  const int dx = old.Horz.Position - scroll_.Horz.Position;
  const int dy = old.Vert.Position - scroll_.Vert.Position;
  if (dx || dy) {
    for (TControl* control : controls_) control->ScrollBy(dx, dy);
    InvalidateAll();
  }
  // Bars that come and go are settled when the window is next painted, so a
  // bar that went and came back within one handler costs nothing.
  bars_dirty_ = true;
}

void TForm::ControlsChanged() { Layout(); }

void TForm::ScrollTo(int horz_position, int vert_position) {
  const int horz = std::clamp(horz_position, 0, scroll_.Horz.MaxPosition());
  const int vert = std::clamp(vert_position, 0, scroll_.Vert.MaxPosition());
  const int dx = scroll_.Horz.Position - horz;
  const int dy = scroll_.Vert.Position - vert;
  if (!dx && !dy) return;
  scroll_.Horz.Position = horz;
  scroll_.Vert.Position = vert;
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
      present_all_ = true;
      break;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
      if (takes_input) HandleMouse(event);
      break;
    case EventKind::Wheel:
      if (takes_input) HandleWheel(event);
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
  if (marks_.empty() && !bars_dirty_ && !present_all_) return;
  const bool bars_changed = bars_dirty_ && painted_scroll_ != scroll_;
  if (bars_changed) MarkUncoveredBars();
  std::vector<TRect> changed;
  for (const Mark& mark : marks_) {
    PaintMark(mark);
    if (!mark.Shown.IsEmpty()) changed.push_back(mark.Shown);
  }
  marks_.clear();
  if (bars_changed) {
    PaintScrollBars();
    for (const TRect& bar : {HorzBarRect(), VertBarRect()})
      if (!bar.IsEmpty()) changed.push_back(bar);
    painted_scroll_ = scroll_;
  }
  bars_dirty_ = false;
  if (present_all_) {
    changed.assign(1, client_.BoundsRect());
    present_all_ = false;
  }
  if (!changed.empty()) application_.GetDisplay().Present(handle_, client_, changed);
}

// Where a bar was painted and the controls now show, they are painted anew.
void TForm::MarkUncoveredBars() {
  if (!painted_scroll_) return;
  const TRect was_area = painted_scroll_->ControlArea;
  const TRect client = client_.BoundsRect();
  const TRect right = {was_area.Right, 0, client.Right, client.Bottom};
  const TRect below = {0, was_area.Bottom, client.Right, client.Bottom};
  for (const TRect& strip : {right, below}) {
    const TRect uncovered = strip.Intersect(scroll_.ControlArea);
    if (!uncovered.IsEmpty()) InvalidateRect(uncovered, Erase::Yes);
  }
}

void TForm::PaintMark(const Mark& mark) {
  const TRect area = mark.Rect.Intersect(scroll_.ControlArea);
  if (area.IsEmpty()) return;
  if (mark.Fill == Erase::Yes) blit::Fill(client_, area, PixelFromColor(ColorToRGB(color_)));
  for (TControl* control : controls_)
    if (control->Visible() && control->BoundsRect().Intersects(area)) control->Paint(client_, area);
}

}  // namespace harbor
