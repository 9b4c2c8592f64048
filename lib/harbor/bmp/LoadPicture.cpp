#include "harbor/bmp/LoadPicture.h"

#include "FileBytes.h"
#include "harbor/bmp/BmpReader.h"

namespace harbor {

void LoadFromBytes(TBitmap& picture, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) {
    picture.Assign(0, 0, {}, nullptr);
    return;
  }
  BmpPicture decoded = DecodeBmp(bytes);
  picture.Assign(decoded.Info.Width, decoded.Info.Height, std::move(decoded.Pixels),
                 std::move(decoded.Palette));
}

void LoadFromFile(TBitmap& picture, const std::string& file_name) {
  const std::vector<std::uint8_t> bytes = bmp::ReadPictureFile(file_name);
  LoadFromBytes(picture, bytes);
}

}  // namespace harbor
