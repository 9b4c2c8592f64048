// Copying the layer's pixels to window surfaces of any format, and making
// window icons from pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "harbor/display/sdl/SurfaceCopy.h"
#include "harbor/graphics/Rect.h"
#include "support/PixelMatch.h"

namespace harbor::testing {
namespace {

// Every pixel different in every channel, so a pixel from the wrong place
// or a channel in the wrong place shows.
Pixel PatternAt(int x, int y) {
  // Neighbours along a row differ by 13 in red and 11 in blue; neighbours down a column by 1, 7
  // and 3 in red, green and blue. On the largest picture here, 10 by 10, red ends at 40 + 117 + 9
  // = 166 and blue at 200 - 99 - 27 = 74, so no cast wraps. A much larger picture would wrap and
  // repeat values.
  return PixelFromRGB(std::uint8_t(40 + 13 * x + y), std::uint8_t(90 + 7 * y),
                      std::uint8_t(200 - 11 * x - 3 * y));
}

void FillPattern(TBitmap& picture, int width, int height) {
  picture.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.ScanLine(y)[x] = PatternAt(x, y);
  picture.Changed();
}

// The value a surface of the given format holds for an RGB pixel, worked
// out from the format's layout.
std::uint32_t Packed(Uint32 format, Pixel p) {
  const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  switch (format) {
    case SDL_PIXELFORMAT_RGB888:
      return p;
    case SDL_PIXELFORMAT_BGR888:
      return (b << 16) | (g << 8) | r;
    case SDL_PIXELFORMAT_ARGB8888:
      return 0xFF000000 | p;
    case SDL_PIXELFORMAT_RGB565:
      // Each channel keeps its top bits. The pattern at (2, 1) is red 67, green 97, blue 175,
      // which become 8, 24 and 21 and pack to 0x4315.
      return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default:
      // A format added to the suite below needs its own case here, or its test fails at this
      // point.
      ADD_FAILURE() << "no layout for " << SDL_GetPixelFormatName(format);
      return 0;
  }
}

std::uint32_t ReadSurface(const SDL_Surface& surface, int x, int y) {
  // The offset is counted in bytes because pitch is in bytes and may exceed the pixels of a row:
  // seven 2-byte pixels take 14 bytes, which SDL pads to 16.
  const auto* at = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch +
                   x * surface.format->BytesPerPixel;
  // A 2-byte pixel is read on its own, since four bytes would take in its neighbour or run past
  // the last row.
  if (surface.format->BytesPerPixel == 2) {
    std::uint16_t value;
    std::memcpy(&value, at, 2);
    return value;
  }
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}

// The mark fits 16 bits, so it reads back the same from 2-byte and 4-byte pixels. No pattern pixel
// packs to it: as RGB565 its red is 2, while the pattern's red is at least 40 >> 3 = 5.
constexpr std::uint32_t kUntouched = 0x1234;

// Null when SDL cannot make the surface, so callers assert on it before use. The depth passed is
// 32 for every format, hence the pixel size is read from the surface's format.
SurfacePtr MarkedSurface(Uint32 format, int width, int height) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  if (!surface) return surface;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto* at = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch +
                 x * surface->format->BytesPerPixel;
      std::memcpy(at, &kUntouched, surface->format->BytesPerPixel);
    }
  return surface;
}

// Inside copied the picture's pixel in the surface's format, elsewhere the
// surface as it was; otherwise the first pixel that is not.
::testing::AssertionResult CopiedExactly(const SDL_Surface& surface, const TRect& copied) {
  return SamePixels(
      surface.w, surface.h, [&](int x, int y) { return ReadSurface(surface, x, y); },
      [&](int x, int y) {
        // The expected pixel is worked out from its place on the surface, so this holds only for
        // copies that keep each pixel at the same coordinates as in the picture.
        return copied.Contains(x, y) ? Packed(surface.format->format, PatternAt(x, y))
                                     : kUntouched;
      });
}

class CopyToSurfaceFormats : public ::testing::TestWithParam<Uint32> {};

TEST_P(CopyToSurfaceFormats, CopiesTheAreaInTheSurfacesFormatAndNothingElse) {
  TBitmap picture;
  FillPattern(picture, 7, 5);
  const SurfacePtr surface = MarkedSurface(GetParam(), 7, 5);
  ASSERT_TRUE(surface) << SDL_GetError();

  // Right and bottom are exclusive, which gives 6 - 2 = 4 columns and 4 - 1 = 3 rows. A border
  // stays free on all four sides, so a write beyond any edge lands on marked pixels.
  const TRect area{2, 1, 6, 4};
  const auto copied = CopyToSurface(picture, *surface, area);

  ASSERT_TRUE(copied.has_value());
  EXPECT_EQ(copied->x, 2);
  EXPECT_EQ(copied->y, 1);
  EXPECT_EQ(copied->w, 4);
  EXPECT_EQ(copied->h, 3);
  EXPECT_TRUE(CopiedExactly(*surface, area)) << SDL_GetPixelFormatName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AnyFormat, CopyToSurfaceFormats,
                         ::testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888,
                                           SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB565),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, and must
                           // differ within the suite. The part after the last underscore serves:
                           // SDL_PIXELFORMAT_RGB565 gives RGB565. Without an underscore, npos + 1
                           // is 0 and the whole name is kept.
                           std::string name = SDL_GetPixelFormatName(info.param);
                           return name.substr(name.rfind('_') + 1);
                         });

TEST(CopyToSurfaceClipping, KeepsToBothThePictureAndTheSurface) {
  struct Case {
    const char* name;
    TSize picture;
    TSize surface;
    TRect area;
    TRect expected;  // empty: nothing copied
  };
  // The result is the overlap of area, picture and surface. In the first case the 6 by 4 picture
  // cuts {4, 2, 10, 10} to {4, 2, 6, 4}, though the surface reaches 8 by 8. In the fourth, x = 6
  // is already outside, as a width of 6 ends at column 5.
  const Case cases[] = {
      {"area beyond the picture's corner", {6, 4}, {8, 8}, {4, 2, 10, 10}, {4, 2, 6, 4}},
      {"picture larger than the surface", {10, 10}, {5, 3}, {0, 0, 10, 10}, {0, 0, 5, 3}},
      {"area above and left of both", {6, 6}, {6, 6}, {-3, -2, 2, 3}, {0, 0, 2, 3}},
      {"area outside both", {6, 6}, {6, 6}, {6, 0, 9, 6}, {}},
      {"empty area", {6, 6}, {6, 6}, {3, 3, 3, 5}, {}},
      {"empty picture", {0, 0}, {6, 6}, {0, 0, 6, 6}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap picture;
    FillPattern(picture, c.picture.Width, c.picture.Height);
    const SurfacePtr surface =
        MarkedSurface(SDL_PIXELFORMAT_RGB888, c.surface.Width, c.surface.Height);
    ASSERT_TRUE(surface) << SDL_GetError();

    const auto copied = CopyToSurface(picture, *surface, c.area);

    if (c.expected.IsEmpty()) {
      EXPECT_FALSE(copied.has_value());
    } else {
      ASSERT_TRUE(copied.has_value());
      // SDL's rectangle holds a size where TRect holds edges: 4, 2 with size 2 by 2 becomes {4, 2,
      // 6, 4}.
      EXPECT_EQ(Bounds(copied->x, copied->y, copied->w, copied->h), c.expected);
    }
    // Checked when nothing is copied too: an empty rectangle contains no place, so the whole
    // surface must still hold the mark.
    EXPECT_TRUE(CopiedExactly(*surface, c.expected));
  }
}

// An icon keeps the picture's colours; a transparent picture's key colour
// becomes fully see-through and every other pixel fully opaque.
TEST(IconSurface, KeyColourBecomesSeeThrough) {
  // The pattern's green is at least 90 and the key's is 0, so only the pixels painted below match
  // the key.
  constexpr Pixel kKey = 0x00FF00FF;
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent picture" : "opaque picture");
    TBitmap picture;
    FillPattern(picture, 5, 4);
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 0}, {2, 2}, {0, 3}})
      picture.ScanLine(y)[x] = kKey;
    picture.Changed();
    // The key is set in both rounds, so the opaque round shows that the colour alone changes
    // nothing while transparency is off.
    picture.SetTransparentColor(ColorFromPixel(kKey));
    picture.SetTransparent(transparent);

    const SurfacePtr icon = MakeIconSurface(picture);

    ASSERT_EQ(icon->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
    ASSERT_EQ(icon->w, 5);
    ASSERT_EQ(icon->h, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const Pixel source = picture.ScanLine(y)[x];
        // A see-through pixel is 0 in the colour channels as well as in alpha, not 0x00FF00FF. In
        // the opaque round the same pixel is 0xFFFF00FF.
        const std::uint32_t expected =
            transparent && source == kKey ? 0 : (0xFF000000 | source);
        ASSERT_EQ(HexPixel(ReadSurface(*icon, x, y)), HexPixel(expected))
            << "at (" << x << ", " << y << ")";
      }
  }
}

}  // namespace
}  // namespace harbor::testing
