#include "harbor/graphics/PictureArea.h"

namespace harbor {

TBitmap& PictureArea::CanvasSurface() {
  if (!picture_) {
    auto picture = std::make_unique<TBitmap>();
    const TSize size = size_now_();
    picture->SetSize(size.Width, size.Height);
    picture_ = std::move(picture);
    fresh_ = true;
  }
  return *picture_;
}

// The pixel loops behind the canvas have told the picture itself.
void PictureArea::CanvasChanged(const TRect& changed) {
  const TRect all = picture_->BoundsRect();
  const TRect reported = fresh_ ? all : changed.Intersect(all);
  fresh_ = false;
  if (on_drawn_) on_drawn_(reported);
}

}  // namespace harbor
