#include "PngFile.h"

#include <png.h>

#include "harbor/core/Exceptions.h"

namespace make_icons {

// libpng's simplified interface reports failures in the image record,
// without the long jumps of its full interface.
void WritePng(const std::string& path, const IconImage& icon) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(icon.Size);
  image.height = png_uint_32(icon.Size);
  image.format = PNG_FORMAT_RGBA;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, icon.Rgba.data(), 0, nullptr) != 0;
  const std::string reason = image.message;
  png_image_free(&image);
  if (!written) throw harbor::EFOpenError("Cannot write \"" + path + "\": " + reason);
}

}  // namespace make_icons
