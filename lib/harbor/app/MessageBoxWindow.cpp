#include "harbor/app/MessageBoxWindow.h"

#include <algorithm>
#include <cmath>

#include "harbor/app/WindowFont.h"
#include "harbor/widgets/InterfaceText.h"

namespace harbor {

namespace {

// The units that hold a size in device pixels.
TSize UnitsHolding(TSize pixels, const PixelScale& scale) {
  const auto units = [&](int side) { return int(std::ceil(side / scale.Factor())); };
  return {units(pixels.Width), units(pixels.Height)};
}

}  // namespace

MessageBoxWindow::MessageBoxWindow(MessageLoop& loop, const std::string& caption,
                                   const std::string& text, WindowHandle owner,
                                   const std::string& class_name, const TBitmap& icon,
                                   FontFallback& fallback)
    : loop_(loop), display_(loop.GetDisplay()), text_(text), fallback_(fallback), owner_(owner) {
  LayOut(display_.Scale(owner));
  client_units_ = UnitsHolding(view_->ClientSize(), scale_);
  const TSize pixels = scale_.Device(client_units_);
  client_.SetSize(pixels.Width, pixels.Height);
  WindowParams params;
  params.Caption = caption;
  params.Outer = PlaceOver(owner, client_units_);
  params.Sizeable = false;
  params.Owner = owner;
  params.ClassName = class_name;
  params.Icon = &icon;
  handle_ = display_.CreateWindow(params);
  loop_.AddWindow(handle_, *this);
}

MessageBoxWindow::~MessageBoxWindow() {
  loop_.RemoveWindow(handle_);
  display_.DestroyWindow(handle_);
  // Without a window manager nothing hands the focus back.
  if (owner_) display_.FocusWindow(loop_.TopModal() ? loop_.TopModal() : owner_);
}

// The box speaks in a window's default font, at the resolution it is shown
// at: laid out in device pixels, so that its text and its icon are sharp.
void MessageBoxWindow::LayOut(const PixelScale& scale) {
  scale_ = scale;
  const int pixels_per_inch = int(std::lround(display_.PixelsPerInch() * scale.Factor()));
  view_.reset();
  font_ = OpenFont(TFont{}, pixels_per_inch, &fallback_);
  view_.emplace(*font_, text_, Setting());
  const TSize pixels = scale_.Device(client_units_);
  client_.SetSize(pixels.Width, pixels.Height);
  dirty_ = true;
}

// The box may take the screen's usable area, less a frame like its
// owner's; it speaks the user's language, mirrored where that is written
// right to left.
MessageBoxSetting MessageBoxWindow::Setting() const {
  const FrameExtents frame = owner_ ? display_.Frame(owner_) : FrameExtents{};
  const TRect screen = display_.ScreenRect();
  MessageBoxSetting setting;
  setting.Room = scale_.Device(TSize{std::max(0, screen.Width() - frame.Left - frame.Right),
                                     std::max(0, screen.Height() - frame.Top - frame.Bottom)});
  setting.Mirrored = InterfaceIsRightToLeft();
  setting.ButtonCaption = OkCaption();
  return setting;
}

// Centred over the owner (or the screen), kept on the screen.
TRect MessageBoxWindow::PlaceOver(WindowHandle owner, TSize client) const {
  const FrameExtents frame = owner ? display_.Frame(owner) : FrameExtents{};
  const int width = client.Width + frame.Left + frame.Right;
  const int height = client.Height + frame.Top + frame.Bottom;
  const TRect screen = display_.ScreenRect();
  const TRect over = owner ? display_.OuterRect(owner).value_or(screen) : screen;
  int left = over.Left + (over.Width() - width) / 2;
  int top = over.Top + (over.Height() - height) / 2;
  left = std::clamp(left, screen.Left, std::max(screen.Left, screen.Right - width));
  top = std::clamp(top, screen.Top, std::max(screen.Top, screen.Bottom - height));
  return Bounds(left, top, width, height);
}

void MessageBoxWindow::RunModal() {
  loop_.PushModal(handle_);
  display_.ShowWindow(handle_, ShowState::Normal);
  display_.FocusWindow(handle_);
  loop_.RunUntil([this] { return dismissed_; });
  loop_.PopModal(handle_);
}

void MessageBoxWindow::HandleEvent(const DisplayEvent& event) {
  if (!loop_.TakesInput(handle_)) {
    if (event.Kind == EventKind::Activated) display_.FocusWindow(loop_.TopModal());
    return;
  }
  switch (event.Kind) {
    case EventKind::CloseRequested:
      dismissed_ = true;
      break;
    case EventKind::KeyDown:
      // Alt+F4 comes here only where no window manager turns it into a
      // close request.
      if (event.KeyCode == Key::Enter || event.KeyCode == Key::Space ||
          event.KeyCode == Key::Escape || (event.KeyCode == Key::F4 && event.Alt))
        dismissed_ = true;
      break;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
      HandleMouse(event);
      break;
    case EventKind::Resized: {
      // The frame a window manager gives a box may differ from its owner's,
      // which the box was sized with: the face fills whatever client it got.
      client_units_ = {event.Width, event.Height};
      const TSize pixels = scale_.Device(client_units_);
      client_.SetSize(pixels.Width, pixels.Height);
      dirty_ = true;
      break;
    }
    case EventKind::Rescaled:
      LayOut(display_.Scale(handle_));
      break;
    case EventKind::Exposed:
      dirty_ = true;
      break;
    default:
      break;
  }
}

// A click is a press and a release on the button; like any button, it shows
// pressed only while the pointer that pressed it is over it.
void MessageBoxWindow::HandleMouse(const DisplayEvent& event) {
  const bool over = view_->OkButtonRect().Contains(scale_.Edge(event.X), scale_.Edge(event.Y));
  if (event.Kind == EventKind::MouseDown && over) button_held_ = true;
  if (event.Kind == EventKind::MouseUp) {
    if (button_held_ && over) dismissed_ = true;
    button_held_ = false;
  }
  view_->SetButtonPressed(button_held_ && over);
  dirty_ = true;
}

void MessageBoxWindow::PaintPending() {
  if (!dirty_) return;
  view_->Paint(client_);
  const TRect all = client_.BoundsRect();
  display_.Present(handle_, client_, std::span<const TRect>(&all, 1));
  dirty_ = false;
}

}  // namespace harbor
