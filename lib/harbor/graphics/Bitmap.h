#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "harbor/graphics/Canvas.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/Palette.h"
#include "harbor/graphics/PixelVector.h"
#include "harbor/graphics/Rect.h"
#include "harbor/graphics/WhiteRegion.h"

namespace harbor {

namespace blit {
struct Rows;
}

// The opaque runs of one row of a transparent picture: the pixels that are
// copied when it is drawn. Made once from the key colour and kept until the
// picture or its key changes.
struct OpaqueRun {
  std::int32_t Start;
  std::int32_t Length;
};

struct TransparencyMask {
  std::vector<OpaqueRun> Runs;
  std::vector<std::uint32_t> RowStart;  // Height + 1 offsets into Runs
};

// A raster picture: width × height pixels in one native 32-bit format
// (0x00RRGGBB, rows top-down, no padding), an optional shared palette and an
// optional key colour. An empty picture is 0 × 0 and draws nothing.
class TBitmap final : private CanvasTarget {
 public:
  TBitmap() : canvas_(*this) {}
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TRect BoundsRect() const { return {0, 0, width_, height_}; }

  // Resizing keeps the pixels that stay inside and fills new ones white.
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetSize(int width, int height);

  bool Transparent() const { return transparent_; }
  void SetTransparent(bool transparent) { transparent_ = transparent; }
  // Until a key colour is set, the key is the picture's bottom-left pixel.
  // A system colour keys the colour it stands for; a key with other bits
  // above the colour (clInvalid) matches no pixel, so every pixel is opaque.
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);
  // The pixel value the key colour stands for, which draws of a
  // transparent picture leave out; none where the key can equal no pixel.
  std::optional<Pixel> KeyPixel() const;

  const PaletteRef& Palette() const { return palette_; }
  // Pixels are stored in true colour, so giving a picture a palette changes
  // none of them; the palette travels with the picture for its users.
  void SetPalette(PaletteRef palette) { palette_ = std::move(palette); }

  TCanvas& Canvas() { return canvas_; }

  // A row to write into. The write may go anywhere, so what the picture
  // knew to be white is forgotten; the pixel loops, which say what they
  // write, reach the rows without forgetting (blit::Rows).
  Pixel* ScanLine(int y) {
    white_.Forget();
    return Row(y);
  }
  const Pixel* ScanLine(int y) const {
    return pixels_.data() + std::size_t(y) * std::size_t(width_);
  }
  std::span<const Pixel> PixelData() const { return pixels_; }

  // Callers that write pixels directly tell the picture, so that what was
  // made from the old pixels (the transparency mask, what is known to be
  // white) is made again. The pixel loops say where, and what they wrote.
  void Changed() {
    mask_valid_ = false;
    white_.Forget();
  }
  void Written(const TRect& written) {
    mask_valid_ = false;
    white_.Written(written);
  }
  void Whitened(const TRect& whitened) {
    mask_valid_ = false;
    white_.Whitened(whitened.Intersect(BoundsRect()));
  }
  const WhiteRegion& KnownWhite() const { return white_; }

  const TransparencyMask& Mask() const;

  // Replaces size, pixels and palette at once, padding the pixels with
  // white or cutting them to the size. Decoders hand over what they read
  // through it, without a copy; pictures are loaded from BMP files by the
  // layer that reads them (harbor/bmp/LoadPicture.h), not by the picture
  // itself.
  void Assign(int width, int height, PixelVector pixels, PaletteRef palette);
  // The same with a copy of pixels held elsewhere.
  void Assign(int width, int height, std::span<const Pixel> pixels, PaletteRef palette);

 private:
  friend struct blit::Rows;
  Pixel* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }

  TBitmap& CanvasSurface() override { return *this; }
  // The pixel loops behind the canvas have told the picture already.
  void CanvasChanged(const TRect&) override {}

  int width_ = 0;
  int height_ = 0;
  PixelVector pixels_;
  PaletteRef palette_;
  bool transparent_ = false;
  bool key_is_set_ = false;
  TColor transparent_color_ = clInvalid;
  TCanvas canvas_;
  mutable TransparencyMask mask_;
  mutable bool mask_valid_ = false;
  WhiteRegion white_;
};

}  // namespace harbor
