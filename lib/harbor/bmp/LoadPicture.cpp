/*
 * Decodes a BMP from memory or a file in full before touching the target picture, so a decode that
 * throws leaves it unchanged.
 */
#include "harbor/bmp/LoadPicture.h"

#include <optional>
#include <utility>

#include "harbor/bmp/BmpReader.h"

namespace harbor {
namespace {

void Assign(TBitmap& picture, std::optional<BmpPicture> read) {
  // An empty result, unlike an exception, still replaces the old picture, with one of 0 × 0.
  if (!read) {
    picture.Assign(0, 0, PixelVector{}, nullptr);
    return;
  }
  picture.Assign(read->Info.Width, read->Info.Height, std::move(read->Pixels),
                 std::move(read->Palette));
}

}  // namespace

void LoadFromBytes(TBitmap& picture, std::span<const std::uint8_t> bytes) {
  Assign(picture, DecodeBmp(bytes));
}

void LoadFromFile(TBitmap& picture, const std::string& file_name) {
  Assign(picture, ReadBmpFile(file_name));
}

}  // namespace harbor
