/*
 * Draws masts, ropes and the flag at fixed pixel positions, later strokes covering earlier ones.
 */
#include "Shapes.h"
#include "ShipColors.h"
#include "ShipPicture.h"

namespace samples {
namespace {

void PaintFlag(Raster& picture) {
  DrawLine(picture, {5, 21}, {5, 31}, paint::kSteel);
  // Streaming aft in the wind of the ship's own way.
  FillRect(picture, 1, 21, 5, 25, paint::kFlagRed);
  // Must follow the red, which it partly covers.
  FillRect(picture, 3, 21, 5, 23, paint::kFlagBlue);
}

}  // namespace

void PaintRigging(Raster& picture) {
  // The ropes to the bow and aft start at this mast's top, (124, 15), so the three must move
  // together.
  DrawLine(picture, {124, 15}, {124, 32}, paint::kSteel);
  DrawLine(picture, {121, 19}, {127, 19}, paint::kSteel);
  DrawLine(picture, {124, 15}, {156, 29}, paint::kRope);
  DrawLine(picture, {124, 15}, {104, 17}, paint::kRope);
  DrawLine(picture, {18, 18}, {18, 31}, paint::kSteel);
  DrawLine(picture, {18, 18}, {34, 21}, paint::kRope);
  DrawLine(picture, {18, 18}, {6, 30}, paint::kRope);
  PaintFlag(picture);
}

}  // namespace samples
