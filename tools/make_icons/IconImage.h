#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "harbor/graphics/Bitmap.h"

namespace make_icons {

// A square picture with straight (not premultiplied) alpha, rows top-down,
// four bytes a pixel in the order red, green, blue, alpha.
struct IconImage {
  int Size = 0;
  std::vector<std::uint8_t> Rgba;
};

// The picture as the window manager gets it: see-through where a
// transparent picture has its key colour, opaque elsewhere. The picture
// must be square.
IconImage FromPicture(const harbor::TBitmap& picture);

// The icon at a smaller size, each pixel the average of the area it covers.
IconImage Shrink(const IconImage& icon, int size);

}  // namespace make_icons
