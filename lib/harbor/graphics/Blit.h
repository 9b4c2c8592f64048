#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/CopyMode.h"
#include "harbor/graphics/Rect.h"

// The pixel loops behind every canvas operation, on pictures directly.
// Each clips to both pictures before touching a pixel.
namespace harbor::blit {

// Copies src_rect of src into dst_rect of dst (see TCanvas::CopyRect).
void CopyRect(TBitmap& dst, const TRect& dst_rect, const TBitmap& src, const TRect& src_rect,
              TCopyMode mode);

// Draws the whole of src, unscaled, at (x, y), touching only pixels inside
// clip (and dst).
void DrawOpaque(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode, const TRect& clip);

// Draws src at (x, y) through its transparency mask, touching only pixels
// inside clip (and dst).
void DrawKeyed(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode, const TRect& clip);

void Fill(TBitmap& dst, const TRect& rect, Pixel pixel);

// Sets one pixel if it lies inside both clip and dst. Unlike the others, it
// leaves telling dst of the change (TBitmap::Changed) to the caller, which
// sets many pixels one by one.
void PutPixel(TBitmap& dst, int x, int y, Pixel pixel, const TRect& clip);

}  // namespace harbor::blit
