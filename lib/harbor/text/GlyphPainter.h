#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

struct FT_Bitmap_;

namespace harbor {

// Puts one rendered glyph onto a picture, inside area: the coverage of an
// outline glyph (antialiased, or one bit a pixel) blended in the text's
// colour, or a colour glyph's own pixels (premultiplied BGRA), scaled by
// scale with each target pixel the average of the source pixels it covers.
// (left, top) is the glyph bitmap's top-left corner on the picture.
void PaintGlyph(TBitmap& target, const FT_Bitmap_& bitmap, int left, int top, double scale,
                Pixel color, const TRect& area);

}  // namespace harbor
