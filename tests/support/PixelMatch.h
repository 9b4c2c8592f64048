#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "harbor/graphics/Bitmap.h"

namespace harbor::testing {

inline std::string HexPixel(std::uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", pixel);
  return text;
}

// The one pixel-by-pixel comparison of the tests: every pixel of a width ×
// height area, row by row, has actual(x, y) == expected(x, y); otherwise
// names the first one that differs, with both values. Whatever holds the
// pixels (a picture, a surface, a file's bytes) is read through the two
// functions, so a failure reads the same everywhere.
template <class Actual, class Expected>
::testing::AssertionResult SamePixels(int width, int height, const Actual& actual,
                                      const Expected& expected) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t got = actual(x, y);
      const std::uint32_t wanted = expected(x, y);
      if (got != wanted)
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "): " << HexPixel(got)
               << ", expected " << HexPixel(wanted);
    }
  return ::testing::AssertionSuccess();
}

// The picture shows expected(x, y) at every one of its pixels.
inline ::testing::AssertionResult Shows(const TBitmap& picture,
                                        const std::function<Pixel(int, int)>& expected) {
  return SamePixels(
      picture.Width(), picture.Height(), [&](int x, int y) { return picture.ScanLine(y)[x]; },
      expected);
}

// The picture is width × height with exactly these pixels (top row first);
// otherwise names the size or the first pixel that differs.
inline ::testing::AssertionResult HasPixels(const TBitmap& picture, int width, int height,
                                            std::span<const std::uint32_t> expected) {
  if (picture.Width() != width || picture.Height() != height)
    return ::testing::AssertionFailure() << "size " << picture.Width() << " x " << picture.Height()
                                         << ", expected " << width << " x " << height;
  if (expected.size() != std::size_t(width) * std::size_t(height))
    return ::testing::AssertionFailure() << "the expectation has " << expected.size()
                                         << " pixels, not " << width << " x " << height;
  return Shows(picture, [&](int x, int y) {
    return expected[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  });
}

// The picture has expected's size, pixels and see-through key; otherwise
// names what differs first.
inline ::testing::AssertionResult SamePicture(const TBitmap& actual, const TBitmap& expected) {
  if (actual.Transparent() != expected.Transparent() ||
      (expected.Transparent() && actual.TransparentColor() != expected.TransparentColor()))
    return ::testing::AssertionFailure() << "not see-through where expected";
  return HasPixels(actual, expected.Width(), expected.Height(), expected.PixelData());
}

}  // namespace harbor::testing
