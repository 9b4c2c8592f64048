/*
 * Fills a bitmap from BMP bytes; loading a file reads it whole, then takes the same path.
 */
#include "FileBytes.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Bitmap.h"

namespace harbor {

void TBitmap::LoadFromBytes(std::span<const std::uint8_t> bytes) {
  // No bytes make a 0 by 0 bitmap without a palette.
  if (bytes.empty()) {
    Assign(0, 0, {}, nullptr);
    return;
  }
  BmpPicture picture = DecodeBmp(bytes);
  Assign(picture.Info.Width, picture.Info.Height, std::move(picture.Pixels), std::move(picture.Palette));
}

void TBitmap::LoadFromFile(const std::string& file_name) {
  const std::vector<std::uint8_t> bytes = bmp::ReadPictureFile(file_name);
  LoadFromBytes(bytes);
}

}  // namespace harbor
