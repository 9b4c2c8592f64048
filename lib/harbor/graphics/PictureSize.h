#pragma once

#include <cstdint>

#include "harbor/core/Exceptions.h"

namespace harbor {

// The guard in front of every picture allocation, for the pictures
// themselves and for the decoders that make their pixels: a picture of more
// pixels than this in all (1 GiB of them) is refused with EOutOfMemory
// before anything is allocated, so that a few bytes of a file can't ask for
// more memory than a picture may take.
//
// There is no limit on a side of its own: a picture is drawn clipped to
// what it is drawn on, so nothing takes one side of it whole, and every
// place and size on a picture of at most this many pixels fits the 32 bits
// of a rectangle's coordinates, even one past its end.
constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 28;

inline void CheckPictureSize(std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0) throw EOutOfMemory();
  // Divided rather than multiplied, so that no two sides overflow.
  if (width > 0 && height > kMaxPicturePixels / width) throw EOutOfMemory();
}

}  // namespace harbor
