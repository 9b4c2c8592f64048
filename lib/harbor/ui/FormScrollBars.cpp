#include <algorithm>

#include "harbor/graphics/Blit.h"
#include "harbor/ui/Form.h"

// The form's scroll bars: where they are, how they look, what the mouse
// does to them.
namespace harbor {

namespace {

// How far one notch of the wheel scrolls.
constexpr int kWheelStep = 24;

}  // namespace

int TForm::BarThickness() const { return 16; }

TRect TForm::HorzBarRect() const {
  if (!scroll_.Horz.Visible) return {};
  return {0, scroll_.ControlArea.Bottom, scroll_.ControlArea.Right, client_.Height()};
}

TRect TForm::VertBarRect() const {
  if (!scroll_.Vert.Visible) return {};
  return {scroll_.ControlArea.Right, 0, client_.Width(), scroll_.ControlArea.Bottom};
}

void TForm::PaintScrollBars() {
  const Pixel face = PixelFromColor(ColorToRGB(clBtnFace));
  const TRect corner = {scroll_.ControlArea.Right, scroll_.ControlArea.Bottom, client_.Width(),
                        client_.Height()};
  for (const TRect& bar : {HorzBarRect(), VertBarRect(), corner}) blit::Fill(client_, bar, face);
}

void TForm::HandleMouse(const DisplayEvent&) {}

void TForm::HandleWheel(const DisplayEvent& event) {
  // The wheel scrolls up and down; with shift held, or with no vertical bar,
  // left and right.
  const bool sideways = event.Shift || event.WheelX != 0 || !scroll_.Vert.Visible;
  const int notches = event.WheelX != 0 ? event.WheelX : -event.WheelY;
  if (sideways)
    ScrollTo(scroll_.Horz.Position + notches * kWheelStep, scroll_.Vert.Position);
  else
    ScrollTo(scroll_.Horz.Position, scroll_.Vert.Position + notches * kWheelStep);
}

}  // namespace harbor
