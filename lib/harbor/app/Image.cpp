#include "harbor/app/Image.h"

#include "harbor/graphics/Blit.h"
#include "harbor/app/Form.h"

namespace harbor {

TImage::TImage(TForm& parent)
    : TControl(parent),
      area_([this] { return TSize{Width(), Height()}; },
            [this](const TRect& changed) { Drawn(changed); }) {}

// The whole control is repainted from its picture, but only what the drawing
// changed can look different, so only that goes to the screen.
void TImage::Drawn(const TRect& changed) {
  InvalidateShowing(changed.Offset(Left(), Top()).Intersect(BoundsRect()));
}

void TImage::SetPicture(std::unique_ptr<TBitmap> picture) {
  // The setting belongs to the control, so a new picture takes it over whatever its own was.
  if (picture) picture->SetTransparent(transparent_);
  area_.SetPicture(std::move(picture));
  Invalidate();
}

void TImage::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  if (TBitmap* picture = area_.Picture()) picture->SetTransparent(transparent);
  Invalidate();
}

bool TImage::Opaque() const {
  const TBitmap* picture = Picture();
  return picture && !transparent_ && picture->Width() >= Width() &&
         picture->Height() >= Height();
}

// Where a unit is a device pixel the picture goes through the plain copies;
// at another scale each of its pixels covers its device pixels
// (blit::DrawScaled).
void TImage::Paint(TBitmap& client, const TRect& clip, const PixelScale& scale) {
  const TBitmap* picture = Picture();
  if (!picture || picture->Empty()) return;
  const TRect visible = scale.Device(BoundsRect()).Intersect(clip);
  if (!scale.IsOne()) {
    blit::DrawScaled(client, Left(), Top(), *picture, scale, visible);
    return;
  }
  if (picture->Transparent()) {
    blit::DrawKeyed(client, Left(), Top(), *picture, cmSrcCopy, visible);
    return;
  }
  const TRect place = Bounds(Left(), Top(), picture->Width(), picture->Height()).Intersect(visible);
  blit::CopyRect(client, place, *picture, place.Offset(-Left(), -Top()), cmSrcCopy);
}

}  // namespace harbor
