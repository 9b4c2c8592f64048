#include "harbor/graphics/PictureArea.h"

namespace harbor {

TBitmap& PictureArea::CanvasSurface() {
  if (!picture_) {
    auto picture = std::make_unique<TBitmap>();
    const TSize size = size_now_();
    picture->SetSize(size.Width, size.Height);
    picture_ = std::move(picture);
  }
  return *picture_;
}

void PictureArea::CanvasChanged(const TRect&) {
  picture_->Changed();
  if (on_drawn_) on_drawn_();
}

}  // namespace harbor
