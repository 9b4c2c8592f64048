#pragma once

#include <memory>
#include <optional>
#include <string>

#include "harbor/display/Display.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFallback.h"
#include "harbor/widgets/MessageBoxView.h"
#include "harbor/app/MessageLoop.h"

namespace harbor {

// The failure message box as a window of its own: transient for its owner,
// placed over it, modal through the loop (the other windows take no input
// but go on repainting and ticking). Enter, Space, Escape, Alt+F4, the OK
// button and the close box dismiss it.
class MessageBoxWindow final : private WindowTarget {
 public:
  // fallback gives the faces for the characters the box's font lacks.
  MessageBoxWindow(MessageLoop& loop, const std::string& caption, const std::string& text,
                   WindowHandle owner, const std::string& class_name, const TBitmap& icon,
                   FontFallback& fallback);
  ~MessageBoxWindow();
  MessageBoxWindow(const MessageBoxWindow&) = delete;
  MessageBoxWindow& operator=(const MessageBoxWindow&) = delete;

  // Shows the box and runs the loop until it is dismissed or the session
  // ends.
  void RunModal();

 private:
  void HandleEvent(const DisplayEvent& event) override;
  void PaintPending() override;
  void HandleMouse(const DisplayEvent& event);
  TRect PlaceOver(WindowHandle owner, TSize client) const;
  void LayOut(const PixelScale& scale);
  MessageBoxSetting Setting() const;

  MessageLoop& loop_;
  Display& display_;
  std::string text_;
  FontFallback& fallback_;
  PixelScale scale_;
  std::unique_ptr<Font> font_;
  std::optional<MessageBoxView> view_;
  TSize client_units_;
  TBitmap client_;  // the client area's pixels, at scale_
  WindowHandle handle_ = 0;
  WindowHandle owner_ = 0;
  bool button_held_ = false;
  bool dirty_ = true;
  bool dismissed_ = false;
};

}  // namespace harbor
