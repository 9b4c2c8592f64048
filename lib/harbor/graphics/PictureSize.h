#pragma once

#include <cstdint>

#include "harbor/core/Exceptions.h"

namespace harbor {

// The guard in front of every picture allocation, for the pictures
// themselves and for the decoders that make their pixels: a picture larger
// than this on a side, or in all, is refused with EOutOfMemory before
// anything is allocated, so that a few bytes of a file can't ask for more
// memory than a picture may take.
constexpr std::int64_t kMaxPictureSide = 1 << 16;
constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

inline void CheckPictureSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      width * height > kMaxPicturePixels)
    throw EOutOfMemory();
}

}  // namespace harbor
