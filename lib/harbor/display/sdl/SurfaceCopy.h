#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Copies area of the picture to the same place on the surface, in the
// surface's pixel format. Returns the part copied: area clipped to both, or
// nothing when that is empty.
std::optional<SDL_Rect> CopyToSurface(const TBitmap& picture, SDL_Surface& surface,
                                      const TRect& area);

// The picture as a window icon: with alpha, see-through where a transparent
// picture has its key colour. Throws EOutOfMemory.
SurfacePtr MakeIconSurface(const TBitmap& picture);

}  // namespace harbor
