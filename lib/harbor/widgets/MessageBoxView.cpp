#include "harbor/widgets/MessageBoxView.h"

#include <algorithm>

#include "harbor/graphics/Blit.h"
#include "harbor/text/ShapedText.h"
#include "harbor/text/TextWrap.h"
#include "harbor/text/Characters.h"
#include "harbor/widgets/Bevel.h"
#include "harbor/widgets/StopIcon.h"

namespace harbor {

namespace {

// Measures at the classic 11-pixel dialog font; other sizes scale them.
constexpr int kDesignFontSize = 11;
constexpr int kMargin = 12;
constexpr int kIconToText = 12;
constexpr int kTextToButton = 14;
constexpr int kReadableTextWidth = 400;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kFocusInset = 4;
constexpr char kEllipsis[] = "\u2026";
// A long text widens the box a step at a time until it is no taller than
// wide, as desktop boxes keep their shape, up to this many times the
// readable width.
constexpr int kWidestSteps = 6;

// Lines wrapped to a width, their ink within it: where a line's last glyph
// reaches past its advance beyond the width, the text is wrapped again
// that much narrower.
std::vector<std::string> WrapWithin(const std::string& text, int width, const Font& font) {
  int budget = width;
  for (;;) {
    std::vector<std::string> lines = WrapText(text, budget, font);
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, font.TextWidth(line));
    if (widest <= width || budget <= 1) return lines;
    budget -= widest - width;
  }
}

int WidestLine(const Font& font, const std::vector<std::string>& lines) {
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, font.TextWidth(line));
  return widest;
}

// The line box that holds every line: the font's, or taller where a face
// that a line falls back on is.
int LineHeightOf(const Font& font, const std::vector<std::string>& lines) {
  int height = font.LineHeight();
  for (const std::string& line : lines) {
    const ShapedText shaped(font, line);
    height = std::max(height, shaped.Height() + font.LineHeight() - font.TextHeight(line));
  }
  return height;
}

}  // namespace

MessageBoxView::MessageBoxView(const Font& font, std::string text, MessageBoxSetting setting)
    : font_(font), setting_(std::move(setting)) {
  Wrap(text);
  Place();
}

int MessageBoxView::Scaled(int pixels_at_11) const {
  return (pixels_at_11 * font_.PixelSize() + kDesignFontSize / 2) / kDesignFontSize;
}

// The readable width first, wider while the text is taller than wide and
// the room allows, and the middle left out where the room is too low.
void MessageBoxView::Wrap(const std::string& text) {
  const int beside_text = 2 * Scaled(kMargin) + Scaled(kStopIconSize) + Scaled(kIconToText);
  const int readable = Scaled(kReadableTextWidth);
  const int widest = setting_.Room.Width > 0
                         ? std::max(Scaled(kButtonWidth), setting_.Room.Width - beside_text)
                         : readable * kWidestSteps;
  for (int step = 2; step <= 2 * kWidestSteps; ++step) {
    max_text_width_ = std::min(widest, readable * step / 2);
    lines_ = WrapWithin(text, max_text_width_, font_);
    line_height_ = LineHeightOf(font_, lines_);
    if (int(lines_.size()) * line_height_ <= max_text_width_ || max_text_width_ == widest) break;
  }
  if (setting_.Room.Height <= 0) return;
  const int around = 2 * Scaled(kMargin) + Scaled(kTextToButton) + Scaled(kButtonHeight);
  const int most_lines = std::max(1, (setting_.Room.Height - around) / std::max(1, line_height_));
  if (int(lines_.size()) > most_lines) Elide(text, most_lines);
}

// The fewest characters taken out of the middle, found by halving, that
// leave a text of no more lines than fit; "…" stands where they were.
void MessageBoxView::Elide(const std::string& text, int most_lines) {
  const std::vector<std::size_t> starts = CharacterStarts(text);
  const std::size_t count = starts.size();
  const auto without = [&](std::size_t removed) {
    const std::size_t kept = count - removed;
    const std::size_t head = starts[kept / 2];
    const std::size_t tail = removed + kept / 2 < count ? starts[removed + kept / 2] : text.size();
    return text.substr(0, head) + kEllipsis + text.substr(tail);
  };
  std::size_t low = 1;
  std::size_t high = count;
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    if (int(WrapWithin(without(middle), max_text_width_, font_).size()) <= most_lines)
      high = middle;
    else
      low = middle + 1;
  }
  lines_ = WrapWithin(without(low), max_text_width_, font_);
  line_height_ = LineHeightOf(font_, lines_);
}

void MessageBoxView::Place() {
  const int margin = Scaled(kMargin);
  const int icon = Scaled(kStopIconSize);
  // A short text sits level with the icon's middle, a long one starts at
  // its top.
  const int text_height = int(lines_.size()) * line_height_;
  const int text_top = margin + std::max(0, (icon - text_height) / 2);
  const int text_width = WidestLine(font_, lines_);
  const int button_width = Scaled(kButtonWidth);
  const int width =
      std::max(margin + icon + Scaled(kIconToText) + text_width + margin, button_width + 2 * margin);
  icon_ = Bounds(setting_.Mirrored ? width - margin - icon : margin, margin, icon, icon);
  text_ = Bounds(setting_.Mirrored ? width - margin - icon - Scaled(kIconToText) - text_width
                                   : icon_.Right + Scaled(kIconToText),
                 text_top, text_width, text_height);
  const int content_bottom = std::max(icon_.Bottom, text_.Bottom);
  button_ = Bounds((width - button_width) / 2, content_bottom + Scaled(kTextToButton), button_width,
                   Scaled(kButtonHeight));
  size_ = {width, button_.Bottom + margin};
}

void MessageBoxView::Paint(TBitmap& client) const {
  const TRect all = client.BoundsRect();
  blit::Fill(client, all, PixelOf(clBtnFace));
  DrawStopIcon(client, icon_.Left, icon_.Top, icon_.Width(), all);
  int y = text_.Top;
  for (const std::string& line : lines_) {
    const ShapedText shaped(font_, line);
    const int x = setting_.Mirrored ? text_.Right - shaped.Width() : text_.Left;
    shaped.Draw(client, x, y + (line_height_ - shaped.Height()) / 2, clWindowText, all);
    y += line_height_;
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
  const ShapedText caption(font_, setting_.ButtonCaption);
  const int caption_x = button_.Left + (button_.Width() - caption.Width()) / 2;
  const int caption_y = button_.Top + (button_.Height() - caption.Height()) / 2;
  caption.Draw(client, caption_x + shift, caption_y + shift, clBtnText,
               button_.Inset(2).Intersect(all));
  bevel::FocusRect(client, button_.Inset(kFocusInset), all);
}

}  // namespace harbor
