#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/CopyMode.h"
#include "harbor/graphics/PixelScale.h"
#include "harbor/graphics/Rect.h"

// The pixel loops behind every canvas operation, on pictures directly.
// Each clips to both pictures before touching a pixel, tells dst where it
// wrote (TBitmap::Written, Whitened), and returns the rectangle holding the
// pixels it may have changed, for what goes to the screen.
namespace harbor::blit {

// Copies src_rect of src into dst_rect of dst (see TCanvas::CopyRect).
TRect CopyRect(TBitmap& dst, const TRect& dst_rect, const TBitmap& src, const TRect& src_rect,
               TCopyMode mode);

// Draws the whole of src, unscaled, at (x, y), touching only pixels inside
// clip (and dst). A plain copy returns the rows it changed alone.
TRect DrawOpaque(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode,
                 const TRect& clip);

// Draws src at (x, y) through its transparency mask, touching only pixels
// inside clip (and dst); returns the rectangle holding what it drew.
TRect DrawKeyed(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode,
                const TRect& clip);

// Draws the whole of src, its top-left corner at unit (x, y), at scale:
// each of its pixels covers the device pixels between its edges there
// (PixelScale), a block of scale x scale pixels at a whole scale; at a
// fractional one every device pixel shows the picture's pixel under its
// centre, so colours stay exact and a key stays see-through. Touches only
// device pixels inside clip (and dst); a transparent picture leaves its key
// colour's pixels unchanged.
void DrawScaled(TBitmap& dst, int x, int y, const TBitmap& src, const PixelScale& scale,
                const TRect& clip);

void Fill(TBitmap& dst, const TRect& rect, Pixel pixel);

// Sets one pixel if it lies inside both clip and dst. Unlike the others, it
// leaves telling dst of the change (TBitmap::Changed) to the caller, which
// sets many pixels one by one.
void PutPixel(TBitmap& dst, int x, int y, Pixel pixel, const TRect& clip);

}  // namespace harbor::blit
