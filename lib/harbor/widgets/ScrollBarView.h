#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"
#include "harbor/widgets/ScrollBarGeometry.h"

namespace harbor {

// Paints a classic scroll bar into its bounds in target: bevelled arrow
// buttons with black arrows (embossed grey when there is nothing to
// scroll), the dithered light track and a bevelled thumb. The pressed part
// is drawn held down: an arrow flat with its arrow shifted, a piece of
// track darkened. Touches only pixels inside the bar's bounds.
void PaintScrollBar(TBitmap& target, const ScrollBarGeometry& bar, ScrollBarPart pressed);

// The square where a horizontal and a vertical bar meet, in the button face
// colour.
void PaintScrollCorner(TBitmap& target, const TRect& corner);

}  // namespace harbor
