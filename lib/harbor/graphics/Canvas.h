#pragma once

#include "harbor/graphics/Color.h"
#include "harbor/graphics/CopyMode.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

class TBitmap;

// What a canvas draws into. A picture is its own target; a picture control's
// drawing surface makes its picture on first use and reports each drawing.
class CanvasTarget {
 public:
  virtual TBitmap& CanvasSurface() = 0;
  virtual void CanvasChanged(const TRect& changed) = 0;

 protected:
  ~CanvasTarget() = default;
};

// The drawing surface of a picture. Every operation is clipped to both the
// source and the destination picture: nothing outside either is read or
// written, and a surface read outside its picture gives white (a new
// picture's colour) or, for Pixels, clInvalid.
class TCanvas {
 public:
  explicit TCanvas(CanvasTarget& target) : target_(target) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  // The colour of one pixel; clInvalid outside the picture.
  TColor Pixels(int x, int y);
  void SetPixel(int x, int y, TColor color);

  TCopyMode CopyMode() const { return copy_mode_; }
  void SetCopyMode(TCopyMode mode) { copy_mode_ = mode; }

  // Copies source_rect of source into dest with this canvas's copy mode,
  // stretching (nearest pixel) when the sizes differ and mirroring when one
  // side of a rectangle is given reversed (a reversed side covers the same
  // pixels as its upright form). Parts of source_rect outside the
  // source picture read as white. The source is not changed or notified.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect);

  // The whole picture, unscaled, top-left at (x, y). A transparent picture
  // leaves this surface unchanged wherever it has its key colour.
  void Draw(int x, int y, const TBitmap& picture);

  void FillRect(const TRect& rect, TColor color);

  // The bounds of the surface's picture, making it if this is its first use.
  TRect ClipRect();

 private:
  CanvasTarget& target_;
  TCopyMode copy_mode_ = cmSrcCopy;
};

}  // namespace harbor
