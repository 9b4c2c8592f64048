/*
 * Allocates a picture's pixel buffer after checking its size.
 */
#include "BmpPixels.h"

#include "harbor/core/Prefault.h"
#include "harbor/graphics/PictureSize.h"

namespace harbor::bmp {

PixelVector UnsetPixels(const BmpInfo& info) {
  CheckPictureSize(info.Width, info.Height);
  const std::size_t count = std::size_t(info.Width) * std::size_t(info.Height);
  PixelVector pixels;
  pixels.reserve(count);
  // The resize stays within the reserved capacity, so the pages mapped here are the ones used.
  PrefaultForWriting(pixels.data(), count * sizeof(Pixel));
  pixels.resize(count);
  return pixels;
}

}  // namespace harbor::bmp
