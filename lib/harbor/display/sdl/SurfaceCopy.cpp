/*
 * Moves pixels from the layer's pictures into SDL surfaces, for drawing a window and for making
 * its icon. Both routes hold a lock while they touch surface memory and step down its rows by the
 * surface's own pitch. The window copy clips first, then copies bytes where the pixel formats
 * agree and lets SDL convert them where they differ. The icon is built pixel by pixel, because
 * alpha has to be added from the picture's mask.
 */
#include "harbor/display/sdl/SurfaceCopy.h"

#include <cstring>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

// Pictures keep 0x00RRGGBB in native 32-bit words: SDL's RGB888.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_RGB888;

class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface& surface) : surface_(surface) {
    // Throwing here leaves no finished object, so the destructor cannot unlock a surface that was
    // never locked.
    if (SDL_MUSTLOCK(&surface_) && SDL_LockSurface(&surface_) != 0) throw EOutOfMemory();
  }
  ~SurfaceLock() {
    if (SDL_MUSTLOCK(&surface_)) SDL_UnlockSurface(&surface_);
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;

 private:
  SDL_Surface& surface_;
};

Uint8* SurfaceAt(SDL_Surface& surface, int x, int y) {
  // Pitch counts bytes and may include padding after a row, so the sum is done on bytes, not
  // pixels.
  return static_cast<Uint8*>(surface.pixels) + std::ptrdiff_t(y) * surface.pitch +
         std::ptrdiff_t(x) * surface.format->BytesPerPixel;
}

}  // namespace

std::optional<SDL_Rect> CopyToSurface(const TBitmap& picture, SDL_Surface& surface,
                                      const TRect& area) {
  const TRect part =
      area.Intersect(picture.BoundsRect()).Intersect(TRect{0, 0, surface.w, surface.h});
  if (part.IsEmpty()) return std::nullopt;
  SurfaceLock lock(surface);
  const Pixel* source = picture.ScanLine(part.Top) + part.Left;
  // Rows of a picture lie back to back without padding, so one row down is exactly its width in
  // pixels.
  const int source_pitch = picture.Width() * int(sizeof(Pixel));
  Uint8* target = SurfaceAt(surface, part.Left, part.Top);
  if (surface.format->format == kPictureFormat) {
    const std::size_t row_bytes = std::size_t(part.Width()) * sizeof(Pixel);
    for (int y = 0; y < part.Height(); ++y) {
      std::memcpy(target + std::ptrdiff_t(y) * surface.pitch, source + std::ptrdiff_t(y) * picture.Width(),
                  row_bytes);
    }
  } else if (SDL_ConvertPixels(part.Width(), part.Height(), kPictureFormat, source, source_pitch,
                               surface.format->format, target, surface.pitch) != 0) {
    throw Exception(std::string("Cannot convert pixels to the window's format: ") +
                    SDL_GetError());
  }
  return SDL_Rect{part.Left, part.Top, part.Width(), part.Height()};
}

SurfacePtr MakeIconSurface(const TBitmap& picture) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
  if (!surface) throw EOutOfMemory();
  // The lock refers to the SDL surface, not to the smart pointer, so it still unlocks correctly
  // once the pointer is being returned.
  SurfaceLock lock(*surface);
  constexpr Uint32 kOpaque = 0xFF000000;
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<Uint32*>(SurfaceAt(*surface, 0, y));
    const Pixel* source = picture.ScanLine(y);
    if (!picture.Transparent()) {
      for (int x = 0; x < picture.Width(); ++x) row[x] = kOpaque | source[x];
      continue;
    }
    for (int x = 0; x < picture.Width(); ++x) row[x] = 0;
    const TransparencyMask& mask = picture.Mask();
    // Runs of row y lie between two neighbouring RowStart entries, so the table needs one entry
    // past the last row. A run with Start 2 and Length 3 makes pixels 2, 3 and 4 opaque.
    for (Uint32 run = mask.RowStart[y]; run < mask.RowStart[y + 1]; ++run) {
      const OpaqueRun& opaque = mask.Runs[run];
      for (int x = opaque.Start; x < opaque.Start + opaque.Length; ++x) row[x] = kOpaque | source[x];
    }
  }
  return surface;
}

}  // namespace harbor
