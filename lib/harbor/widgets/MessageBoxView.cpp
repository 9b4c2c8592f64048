#include "harbor/widgets/MessageBoxView.h"

#include <algorithm>

#include "harbor/graphics/Blit.h"
#include "harbor/text/TextWrap.h"
#include "harbor/widgets/Bevel.h"
#include "harbor/widgets/StopIcon.h"

namespace harbor {

namespace {

// Measures at the classic 11-pixel dialog font; other sizes scale them.
constexpr int kDesignFontSize = 11;
constexpr int kMargin = 12;
constexpr int kIconToText = 12;
constexpr int kTextToButton = 14;
constexpr int kMaxTextWidth = 400;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kFocusInset = 4;
constexpr char kButtonCaption[] = "OK";

int WidestLine(const Font& font, const std::vector<std::string>& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font.TextWidth(line));
  return widest;
}

}  // namespace

MessageBoxView::MessageBoxView(const Font& font, std::string text)
    : font_(font), max_text_width_(Scaled(kMaxTextWidth)) {
  lines_ = WrapText(text, max_text_width_, font_);
  const int margin = Scaled(kMargin);
  const int icon = Scaled(kStopIconSize);
  icon_ = Bounds(margin, margin, icon, icon);

  // A short text sits level with the icon's middle, a long one starts at
  // its top.
  const int text_height = int(lines_.size()) * font_.LineHeight();
  const int text_top = margin + std::max(0, (icon - text_height) / 2);
  text_ =
      Bounds(icon_.Right + Scaled(kIconToText), text_top, WidestLine(font_, lines_), text_height);

  const int content_bottom = std::max(icon_.Bottom, text_.Bottom);
  const int button_width = Scaled(kButtonWidth);
  const int width = std::max(text_.Right + margin, button_width + 2 * margin);
  button_ = Bounds((width - button_width) / 2, content_bottom + Scaled(kTextToButton), button_width,
                   Scaled(kButtonHeight));
  size_ = {width, button_.Bottom + margin};
}

int MessageBoxView::Scaled(int pixels_at_11) const {
  return (pixels_at_11 * font_.PixelSize() + kDesignFontSize / 2) / kDesignFontSize;
}

void MessageBoxView::Paint(TBitmap& client) const {
  const TRect all = client.BoundsRect();
  blit::Fill(client, all, PixelOf(clBtnFace));
  DrawStopIcon(client, icon_.Left, icon_.Top, icon_.Width(), all);
  int y = text_.Top;
  for (const std::string& line : lines_) {
    font_.DrawText(client, text_.Left, y, line, clWindowText, all);
    y += font_.LineHeight();
  }
  PaintButton(client);
}

// The default button: a black outline round the bevel, the caption centred
// and a focus rectangle inside. Held down, the face goes flat and the
// caption moves one pixel down and right.
void MessageBoxView::PaintButton(TBitmap& client) const {
  const TRect all = client.BoundsRect();
  bevel::Frame(client, button_, clBlack, all);
  const TRect face = button_.Inset(1);
  if (pressed_)
    bevel::Pushed(client, face, all);
  else
    bevel::Raised(client, face, bevel::Edge::PushButton, all);
  const int shift = pressed_ ? 1 : 0;
  const int caption_x = button_.Left + (button_.Width() - font_.TextWidth(kButtonCaption)) / 2;
  const int caption_y = button_.Top + (button_.Height() - font_.TextHeight(kButtonCaption)) / 2;
  font_.DrawText(client, caption_x + shift, caption_y + shift, kButtonCaption, clBtnText,
                 button_.Inset(2).Intersect(all));
  bevel::FocusRect(client, button_.Inset(kFocusInset), all);
}

}  // namespace harbor
