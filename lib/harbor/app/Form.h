#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "harbor/app/AutoScroll.h"
#include "harbor/app/Badge.h"
#include "harbor/app/Component.h"
#include "harbor/app/Control.h"
#include "harbor/app/FormScrollBars.h"
#include "harbor/app/MessageLoop.h"
#include "harbor/app/PublishedNames.h"
#include "harbor/app/RepaintQueue.h"
#include "harbor/app/WindowFont.h"
#include "harbor/display/Display.h"
#include "harbor/graphics/PixelsPerInch.h"

namespace harbor {

class FormReader;
class TApplication;
class TTimer;

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

// A window made from its description: its properties and events, its
// controls, and the routing of what the display reports to them. A
// program's form class publishes its handlers and control fields by name,
// then has its description loaded into it (LoadForm), which creates the
// controls and timers, binds events to the published handlers, scales the
// controls to the display's font and makes the window. The scroll bars and
// the repaint bookkeeping are objects of their own.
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
  int ClientHeight() const { return bars_.Layout().ControlArea.Height(); }
  const ScrollAxis& HorzScrollBar() const { return bars_.Layout().Horz; }
  const ScrollAxis& VertScrollBar() const { return bars_.Layout().Vert; }
  // Scrolls as the user does with the bars; positions are clamped.
  void ScrollTo(int horz_position, int vert_position) { bars_.ScrollTo(horz_position, vert_position); }

  std::span<TControl* const> Controls() const { return controls_; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnActivate;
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
  const std::string& ClassName() const { return class_name_; }

  // For the controls: rect is repainted; of it, shown goes to the screen.
  void InvalidateRect(Badge<TControl>, const TRect& rect, Erase erase, const TRect& shown);
  void ControlsChanged(Badge<TControl>) { Layout(); }

  // For the description reader, which builds the form.
  TTimer& AddTimer(Badge<FormReader>, std::string name);
  template <class C>
  C& AddControl(Badge<FormReader>, std::string name) {
    auto control = std::make_unique<C>(*this);
    C& ref = *control;
    ref.SetName(std::move(name));
    controls_.push_back(&ref);
    components_.push_back(std::move(control));
    return ref;
  }
  const PublishedNames& Published(Badge<FormReader>) const { return published_; }
  // Makes the window, at the bounds and with the settings read so far.
  void CreateWindow(Badge<FormReader>);

 protected:
  TForm(TApplication& application, std::string class_name);

  template <class F>
  void Publish(std::string name, void (F::*handler)(TObject&)) {
    published_.AddNotifyHandler(std::move(name), [this, handler](TObject& sender) {
      (static_cast<F*>(this)->*handler)(sender);
    });
  }
  template <class F>
  void Publish(std::string name, void (F::*handler)(TObject&, TCloseAction&)) {
    published_.AddCloseHandler(std::move(name),
                               [this, handler](TObject& sender, TCloseAction& action) {
                                 (static_cast<F*>(this)->*handler)(sender, action);
                               });
  }
  template <class C>
  void Publish(std::string name, C*& field) {
    published_.AddField(std::move(name), field);
  }

 private:
  void Layout();
  void Scrolled(int dx, int dy);
  void InvalidateAll();
  void ResizeClient(TSize size);
  TRect ClientUnits() const { return Bounds(0, 0, client_units_.Width, client_units_.Height); }

  // WindowTarget
  void HandleEvent(const DisplayEvent& event) override;
  void PaintPending() override;
  void HandleKey(const DisplayEvent& event);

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

  PublishedNames published_;
  std::vector<std::unique_ptr<TComponent>> components_;
  std::vector<TControl*> controls_;

  WindowHandle handle_ = 0;
  TSize client_units_;
  PixelScale scale_;
  TBitmap client_;  // the client area's pixels: client_units_ at scale_
  RepaintQueue repaint_;
  FormScrollBars bars_;
};

}  // namespace harbor
