#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

// The side of the stop icon at 96 pixels per inch.
constexpr int kStopIconSize = 32;

// The stop icon — a red disc with a dark rim, a white cross and a soft
// shadow — antialiased over what is already in the size × size square at
// (x, y). Touches only pixels inside both clip and the picture.
void DrawStopIcon(TBitmap& target, int x, int y, int size, const TRect& clip);

}  // namespace harbor
