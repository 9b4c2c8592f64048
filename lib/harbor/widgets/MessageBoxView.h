#pragma once

#include <string>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"
#include "harbor/text/Font.h"

namespace harbor {

// Where a failure message box is shown, and in what language.
struct MessageBoxSetting {
  // The most client area the box may take: the screen's usable area less
  // the frame around it; nothing (0 x 0) for no limit.
  TSize Room;
  // A right-to-left interface: the box mirrored, the icon on the right and
  // the lines aligned right, as the desktop's own boxes are then.
  bool Mirrored = false;
  // The button's word in the user's language (InterfaceText.h).
  std::string ButtonCaption = "OK";
};

// The face of the failure message box: the stop icon, the text wrapped to a
// readable width and one OK button, the default one, on the button face
// colour. The text wraps at a readable width, and for a long text the box
// grows wider, up to the room it has; where even that is too little, the
// middle of the text gives way to "…". The layout is made once, from the
// font and the text; all its measures grow with the font, so the box suits
// the display's resolution. The font must outlive the view.
class MessageBoxView {
 public:
  MessageBoxView(const Font& font, std::string text, MessageBoxSetting setting = {});

  // The client size that fits the layout.
  TSize ClientSize() const { return size_; }
  TRect OkButtonRect() const { return button_; }
  TRect IconRect() const { return icon_; }
  // Where the wrapped lines are, LineHeight() apart from its top.
  TRect TextRect() const { return text_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  int LineHeight() const { return line_height_; }
  // The widest a line may be.
  int MaxTextWidth() const { return max_text_width_; }

  void SetButtonPressed(bool pressed) { pressed_ = pressed; }

  // Paints the whole face into client, which should have ClientSize(); a
  // picture of another size gets what fits.
  void Paint(TBitmap& client) const;

 private:
  int Scaled(int pixels_at_11) const;
  void Wrap(const std::string& text);
  void Elide(const std::string& text, int most_lines);
  void Place();
  void PaintButton(TBitmap& client) const;

  const Font& font_;
  MessageBoxSetting setting_;
  std::vector<std::string> lines_;
  int max_text_width_ = 0;
  int line_height_ = 0;
  TRect icon_;
  TRect text_;
  TRect button_;
  TSize size_;
  bool pressed_ = false;
};

}  // namespace harbor
