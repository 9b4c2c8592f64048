#pragma once

#include <memory>
#include <string>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/PixelScale.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

class Font;

// The frame we draw ourselves for a window of fixed size (the failure box)
// where the compositor leaves frames to the window: a title bar above the
// content with the title and a close button, nothing to minimise, maximise
// or resize, as a desktop's message box has. libdecor's plugin (0.1)
// draws its minimise and maximise buttons whatever the window allows.
// The bar has the look of that plugin's, so that the box sits with the
// window libdecor frames beside it: near black while the window is active,
// dark grey while not, the title centred in light grey, the cross of the
// close button at the right.
class BoxFrame {
 public:
  static constexpr int kTitleHeight = 24;  // units
  static constexpr int kButtonWidth = 32;

  BoxFrame();
  ~BoxFrame();
  BoxFrame(const BoxFrame&) = delete;
  BoxFrame& operator=(const BoxFrame&) = delete;

  enum class Region { Title, CloseButton };
  // What lies at place, in units of a title bar width units wide.
  static Region At(int width, TPoint place);

  // Draws the title bar of a window width units wide into bar, at scale:
  // bar takes the size of the bar in device pixels.
  void Paint(TBitmap& bar, int width, const PixelScale& scale, const std::string& title,
             bool active);

 private:
  const Font* TitleFont(int pixel_size);

  std::unique_ptr<Font> font_;  // at the size last drawn, or none that opens
  int font_size_ = 0;
};

}  // namespace harbor
