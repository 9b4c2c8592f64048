#include "harbor/graphics/Canvas.h"

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Blit.h"

namespace harbor {

TColor TCanvas::Pixels(int x, int y) {
  const TBitmap& surface = target_.CanvasSurface();
  if (!surface.BoundsRect().Contains(x, y)) return clInvalid;
  return ColorFromPixel(surface.ScanLine(y)[x]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  // A 1 × 1 fill brings clipping, system colours and the report along.
  FillRect(Bounds(x, y, 1, 1), color);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect) {
  const TBitmap& from = source.target_.CanvasSurface();
  target_.CanvasChanged(blit::CopyRect(target_.CanvasSurface(), dest, from, source_rect, copy_mode_));
}

// What is reported is what the drawing changed: the rows a plain copy found
// different, the rectangle holding what a transparent picture drew.
void TCanvas::Draw(int x, int y, const TBitmap& picture) {
  TBitmap& surface = target_.CanvasSurface();
  target_.CanvasChanged(
      picture.Transparent()
          ? blit::DrawKeyed(surface, x, y, picture, copy_mode_, surface.BoundsRect())
          : blit::DrawOpaque(surface, x, y, picture, copy_mode_, surface.BoundsRect()));
}

void TCanvas::FillRect(const TRect& rect, TColor color) {
  blit::Fill(target_.CanvasSurface(), rect, PixelOf(color));
  target_.CanvasChanged(rect);
}

TRect TCanvas::ClipRect() { return target_.CanvasSurface().BoundsRect(); }

}  // namespace harbor
