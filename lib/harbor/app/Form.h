#pragma once

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harbor/display/Display.h"
#include "harbor/graphics/PixelsPerInch.h"
#include "harbor/app/AutoScroll.h"
#include "harbor/app/Badge.h"
#include "harbor/app/Component.h"
#include "harbor/app/Control.h"
#include "harbor/app/MessageLoop.h"
#include "harbor/widgets/ScrollBarGeometry.h"
#include "harbor/app/WindowFont.h"

namespace harbor {

class FormReader;
class TApplication;
class TTimer;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// A window made from its description. A program's form class publishes its
// handlers and control fields by name, then has its description loaded into
// it (LoadForm), which creates the controls and timers, binds events to the
// published handlers, scales the controls to the display's font and makes
// the window.
class TForm : public TComponent, private WindowTarget {
 public:
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  TFont& Font() { return font_; }
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle style) { border_style_ = style; }
  int PixelsPerInch() const { return pixels_per_inch_; }
  void SetPixelsPerInch(int ppi) { pixels_per_inch_ = ppi; }
  int TextHeight() const { return text_height_; }
  void SetTextHeight(int height) { text_height_ = height; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool scaled) { scaled_ = scaled; }
  bool AutoScroll() const { return auto_scroll_; }
  void SetAutoScroll(bool auto_scroll);

  // The outer place and size on the screen, as described.
  TRect BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);

  // The area the controls live in: the client area less the scroll bars.
  int ClientWidth() const { return scroll_.ControlArea.Width(); }
  int ClientHeight() const { return scroll_.ControlArea.Height(); }
  const ScrollAxis& HorzScrollBar() const { return scroll_.Horz; }
  const ScrollAxis& VertScrollBar() const { return scroll_.Vert; }
  // Scrolls as the user does with the bars; positions are clamped.
  void ScrollTo(int horz_position, int vert_position);

  std::span<TControl* const> Controls() const { return controls_; }
  TComponent* FindComponent(std::string_view name) const;

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;

  bool Visible() const { return visible_; }
  void Show(ShowState state = ShowState::Normal);
  void Hide();
  // As the user's close command: asks OnClose, then hides the window or, for
  // the main window, ends the application.
  void Close();

  // Repaints and presents what is marked now, instead of when the loop
  // next gets to it.
  void Update() { PaintPending(); }

  WindowHandle Handle() const { return handle_; }
  TApplication& Application() { return application_; }
  MessageLoop& Loop();
  const TBitmap& ClientPixels() const { return client_; }

  // For the controls: rect is repainted; of it, shown goes to the screen
  // (all of it unless the caller knows that less can have changed).
  void InvalidateRect(const TRect& rect, Erase erase) { InvalidateRect(rect, erase, rect); }
  void InvalidateRect(const TRect& rect, Erase erase, const TRect& shown);
  void ControlsChanged();

  // For the description reader, which builds the form.
  TTimer& AddTimer(Badge<FormReader>, std::string name);
  template <class C>
  C& AddControl(Badge<FormReader>, std::string name) {
    auto control = std::make_unique<C>(*this);
    C& ref = *control;
    ref.SetName(std::move(name));
    controls_.push_back(&ref);
    AddComponent(std::move(control));
    return ref;
  }

  const TNotifyEvent* FindNotifyHandler(Badge<FormReader>, const std::string& name) const;
  const TCloseEvent* FindCloseHandler(Badge<FormReader>, const std::string& name) const;
  // False when the form has a field of that name for another class.
  bool BindField(Badge<FormReader>, TComponent& component);
  // Makes the window, at the bounds and with the settings read so far.
  void CreateWindow(Badge<FormReader>);

  const std::string& ClassName() const { return class_name_; }

 protected:
  TForm(TApplication& application, std::string class_name);

  template <class F>
  void Publish(std::string name, void (F::*handler)(TObject&)) {
    notify_handlers_[std::move(name)] = [this, handler](TObject& sender) {
      (static_cast<F*>(this)->*handler)(sender);
    };
  }
  template <class F>
  void Publish(std::string name, void (F::*handler)(TObject&, TCloseAction&)) {
    close_handlers_[std::move(name)] = [this, handler](TObject& sender, TCloseAction& action) {
      (static_cast<F*>(this)->*handler)(sender, action);
    };
  }
  template <class C>
  void Publish(std::string name, C*& field) {
    fields_[std::move(name)] = [&field](TComponent& component) {
      auto* typed = dynamic_cast<C*>(&component);
      if (typed) field = typed;
      return typed != nullptr;
    };
  }

 private:
  struct Mark {
    TRect Rect;
    Erase Fill;
    TRect Shown;
  };

  void AddComponent(std::unique_ptr<TComponent> component);
  void Layout();
  void InvalidateAll();
  void ResizeClient(TSize size);

  // WindowTarget
  void HandleEvent(const DisplayEvent& event) override;
  void PaintPending() override;
  void PaintMark(const Mark& mark);
  void PaintScrollBars();
  void MarkUncoveredBars();
  void RepaintBars() {
    painted_scroll_.reset();
    bars_dirty_ = true;
  }
  void HandleMouse(const DisplayEvent& event);
  void HandleWheel(const DisplayEvent& event);
  void HandleKey(const DisplayEvent& event);
  TRect HorzBarRect() const;
  TRect VertBarRect() const;
  int BarThickness() const;
  ScrollBarGeometry BarGeometry(ScrollBarKind kind) const;
  void PressBar(ScrollBarKind kind, ScrollBarPart part, TPoint point);
  void StepBar(ScrollBarKind kind, ScrollBarPart part);
  void DragThumb(TPoint point);
  void ReleaseBar();
  void ScrollAxisTo(ScrollBarKind kind, int position);

  TApplication& application_;
  std::string class_name_;
  std::string caption_;
  TColor color_ = clBtnFace;
  TFont font_;
  TBorderStyle border_style_ = TBorderStyle::bsSizeable;
  int pixels_per_inch_ = kDesignPixelsPerInch;
  int text_height_ = 13;
  bool scaled_ = true;
  bool auto_scroll_ = true;
  TRect bounds_;
  bool visible_ = false;

  std::vector<std::unique_ptr<TComponent>> components_;
  std::vector<TControl*> controls_;
  std::map<std::string, TNotifyEvent> notify_handlers_;
  std::map<std::string, TCloseEvent> close_handlers_;
  std::map<std::string, std::function<bool(TComponent&)>> fields_;

  WindowHandle handle_ = 0;
  TBitmap client_;
  ScrollLayout scroll_;
  // The mouse on a scroll bar: which part it holds down, where it grabbed
  // the thumb, and the timer that repeats a held arrow or track.
  ScrollBarKind held_bar_ = ScrollBarKind::Horizontal;
  ScrollBarPart held_part_ = ScrollBarPart::None;
  int grab_offset_ = 0;
  std::unique_ptr<TTimer> repeat_;
  std::vector<Mark> marks_;
  bool bars_dirty_ = false;
  // The bars as last painted; none before the first paint.
  std::optional<ScrollLayout> painted_scroll_;
  bool present_all_ = false;
};

}  // namespace harbor
