#pragma once

#include <functional>
#include <memory>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Canvas.h"

namespace harbor {

// The drawing surface of a picture control. It has no picture until it is
// first used; then it gets a white one of the size its owner has at that
// moment. Every drawing on it is reported, with the part of the picture it
// changed (all of it, the first time), so the owner can repaint.
class PictureArea final : private CanvasTarget {
 public:
  using SizeNow = std::function<TSize()>;
  using OnDrawn = std::function<void(const TRect& changed)>;

  PictureArea(SizeNow size_now, OnDrawn on_drawn)
      : size_now_(std::move(size_now)), on_drawn_(std::move(on_drawn)), canvas_(*this) {}
  PictureArea(const PictureArea&) = delete;
  PictureArea& operator=(const PictureArea&) = delete;

  TCanvas& Canvas() { return canvas_; }
  // Null until the first use of the canvas or a picture is given.
  const TBitmap* Picture() const { return picture_.get(); }
  TBitmap* Picture() { return picture_.get(); }
  // Gives the area a picture of its own (a stored one), replacing any.
  void SetPicture(std::unique_ptr<TBitmap> picture) {
    picture_ = std::move(picture);
    fresh_ = false;
  }

 private:
  TBitmap& CanvasSurface() override;
  void CanvasChanged(const TRect&) override;

  SizeNow size_now_;
  OnDrawn on_drawn_;
  std::unique_ptr<TBitmap> picture_;
  TCanvas canvas_;
  // Made since the last report: all of the picture is new.
  bool fresh_ = false;
};

}  // namespace harbor
