#pragma once

#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/PixelVector.h"

namespace harbor::bmp {

// The pixels of the picture a decoder makes, unset: each is written once,
// decoded or white, with no pass over the whole picture first. The size
// guard of PictureSize.h comes first, and the pages are mapped ahead.
PixelVector UnsetPixels(const BmpInfo& info);

}  // namespace harbor::bmp
