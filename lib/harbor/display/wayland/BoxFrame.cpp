/*
 * Lays out a title bar in units and turns them into device pixels through a PixelScale only when
 * drawing. Paint sizes the bitmap, fills it, draws the cross and then the title, if TitleFont has
 * a font to give. At tests a press against the same button width and title height, so picture and
 * hit test agree.
 */
#include "harbor/display/wayland/BoxFrame.h"

#include <algorithm>
#include <cmath>

#include "harbor/graphics/Canvas.h"
#include "harbor/graphics/Color.h"
#include "harbor/text/Font.h"

namespace harbor {

namespace {

constexpr TColor kActiveBar = RGB(0x08, 0x07, 0x06);
constexpr TColor kInactiveBar = RGB(0x30, 0x30, 0x30);
constexpr TColor kActiveInk = RGB(0xF4, 0xF4, 0xEF);
constexpr TColor kInactiveInk = RGB(0x90, 0x90, 0x90);
constexpr int kCrossSide = 14;      // units
constexpr int kTitlePixelSize = 13;  // units: the desktop's 10 points at 96 pixels per inch

TRect CrossBox(int width) {
  // In a bar 400 units wide the button starts at 368 and the cross covers 377 to 390, with 5 units
  // free above and below.
  const int left = width - BoxFrame::kButtonWidth + (BoxFrame::kButtonWidth - kCrossSide) / 2;
  const int top = (BoxFrame::kTitleHeight - kCrossSide) / 2;
  return Bounds(left, top, kCrossSide, kCrossSide);
}

// The two diagonals, a unit thick, each unit a block of device pixels.
void PaintCross(TCanvas& canvas, const TRect& box, const PixelScale& scale, TColor ink) {
  for (int i = 0; i < box.Width(); ++i) {
    const int y = box.Top + i;
    canvas.FillRect(scale.Device(Bounds(box.Left + i, y, 1, 1)), ink);
    canvas.FillRect(scale.Device(Bounds(box.Right - 1 - i, y, 1, 1)), ink);
  }
}

}  // namespace

BoxFrame::BoxFrame() = default;
BoxFrame::~BoxFrame() = default;

BoxFrame::Region BoxFrame::At(int width, TPoint place) {
  return place.X >= width - kButtonWidth && place.X < width && place.Y >= 0 &&
                 place.Y < kTitleHeight
             ? Region::CloseButton
             : Region::Title;
}

// A title bar without its title is still a frame: where no font opens,
// the bar goes without.
const Font* BoxFrame::TitleFont(int pixel_size) {
  if (pixel_size == font_size_) return font_.get();
  // Noted before the font is opened, so that a size that failed is not tried again at each paint,
  // only after another size was asked for.
  font_size_ = pixel_size;
  try {
    font_ = Font::Open("sans-serif", pixel_size);
  } catch (const std::exception&) {
    font_.reset();
  }
  return font_.get();
}

void BoxFrame::Paint(TBitmap& bar, int width, const PixelScale& scale, const std::string& title,
                     bool active) {
  const TSize pixels = scale.Device(TSize{width, kTitleHeight});
  bar.SetSize(pixels.Width, pixels.Height);
  TCanvas& canvas = bar.Canvas();
  const TColor ink = active ? kActiveInk : kInactiveInk;
  canvas.FillRect(bar.BoundsRect(), active ? kActiveBar : kInactiveBar);
  PaintCross(canvas, CrossBox(width), scale, ink);
  const int size = std::max(1, int(std::lround(kTitlePixelSize * scale.Factor())));
  if (const Font* font = TitleFont(size)) {
    const int room = pixels.Width - 2 * scale.Edge(kButtonWidth);
    // A short title is centred in the whole bar; a long one starts after a margin as wide as the
    // button. At scale 1 and 400 pixels, a title of 380 starts at 32, not 10, and is clipped at
    // 368, where the button begins.
    const int x = std::max(scale.Edge(kButtonWidth), (pixels.Width - font->TextWidth(title)) / 2);
    const int y = (pixels.Height - font->TextHeight(title)) / 2;
    const TRect clip = Bounds(scale.Edge(kButtonWidth), 0, std::max(0, room), pixels.Height);
    font->DrawText(bar, x, y, title, ink, clip);
  }
  bar.Changed();
}

}  // namespace harbor
