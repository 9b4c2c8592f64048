#pragma once

#include <string>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"
#include "harbor/text/Font.h"

namespace harbor {

// The face of the failure message box: the stop icon, the text wrapped to a
// readable width and one OK button, the default one, on the button face
// colour. The layout is made once, from the font and the text; all its
// measures grow with the font, so the box suits the display's resolution.
// The font must outlive the view.
class MessageBoxView {
 public:
  MessageBoxView(const Font& font, std::string text);

  // The client size that fits the layout.
  TSize ClientSize() const { return size_; }
  TRect OkButtonRect() const { return button_; }
  TRect IconRect() const { return icon_; }
  // Where each wrapped line's box starts; lines are LineHeight() apart.
  TRect TextRect() const { return text_; }
  const std::vector<std::string>& Lines() const { return lines_; }
  // The widest a line may be.
  int MaxTextWidth() const { return max_text_width_; }

  void SetButtonPressed(bool pressed) { pressed_ = pressed; }

  // Paints the whole face into client, which should have ClientSize(); a
  // picture of another size gets what fits.
  void Paint(TBitmap& client) const;

 private:
  int Scaled(int pixels_at_11) const;
  void PaintButton(TBitmap& client) const;

  const Font& font_;
  std::vector<std::string> lines_;
  int max_text_width_;
  TRect icon_;
  TRect text_;
  TRect button_;
  TSize size_;
  bool pressed_ = false;
};

}  // namespace harbor
