#pragma once

#include <memory>

#include "harbor/graphics/PictureArea.h"
#include "harbor/app/Control.h"

namespace harbor {

// A picture control. It shows its picture unscaled at its top-left corner,
// clipped to itself, each of its pixels a unit of the window's layout;
// what the picture does not cover is left to what lies beneath. Its canvas makes a white picture of the control's size on first
// use, and every drawing on it marks the whole control for repainting.
class TImage : public TControl {
 public:
  explicit TImage(TForm& parent);

  TCanvas& Canvas() { return area_.Canvas(); }
  // Null while the control has no picture.
  const TBitmap* Picture() const { return area_.Picture(); }
  void SetPicture(std::unique_ptr<TBitmap> picture);

  // A transparent control lets through every pixel of its picture that has
  // the colour of the picture's bottom-left pixel.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent);

  void Paint(TBitmap& client, const TRect& clip, const PixelScale& scale) override;

 protected:
  bool Opaque() const override;

 private:
  void Drawn(const TRect& changed);

  PictureArea area_;
  bool transparent_ = false;
};

}  // namespace harbor
