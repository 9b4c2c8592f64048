#pragma once

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/Rect.h"

// The classic three-dimensional look, drawn straight into a picture. Every
// function touches only pixels inside both clip and the picture; colours
// may be system colours.
namespace harbor::bevel {

// Which two-pixel raised edge: a push button has its white line outermost,
// scroll bar arrows and thumbs have it inside a light outer line.
enum class Edge { PushButton, ScrollPart };

// A one-pixel outline just inside rect.
void Frame(TBitmap& target, const TRect& rect, TColor color, const TRect& clip);

// A one-pixel outline lit from the top left: the top and left lines in
// top_left, the bottom and right lines (with both far corners) in
// bottom_right.
void Edge3D(TBitmap& target, const TRect& rect, TColor top_left, TColor bottom_right,
            const TRect& clip);

// A raised button face: two edge rings and the face inside them.
void Raised(TBitmap& target, const TRect& rect, Edge edge, const TRect& clip);

// A button held down: a shadow outline around a flat face.
void Pushed(TBitmap& target, const TRect& rect, const TRect& clip);

// A dotted outline, every other pixel, starting at the top-left corner.
void FocusRect(TBitmap& target, const TRect& rect, const TRect& clip);

}  // namespace harbor::bevel
