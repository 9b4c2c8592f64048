#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "harbor/graphics/Bitmap.h"

namespace harbor::testing {

inline std::string HexPixel(std::uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", pixel);
  return text;
}

// The picture is width × height with exactly these pixels (top row first);
// otherwise names the size or the first pixel that differs.
inline ::testing::AssertionResult HasPixels(const TBitmap& picture, int width, int height,
                                            std::span<const std::uint32_t> expected) {
  if (picture.Width() != width || picture.Height() != height)
    return ::testing::AssertionFailure() << "size " << picture.Width() << " x " << picture.Height()
                                         << ", expected " << width << " x " << height;
  const auto actual = picture.PixelData();
  if (actual.size() != expected.size())
    return ::testing::AssertionFailure() << actual.size() << " pixels, expected " << expected.size();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (actual[i] != expected[i])
      return ::testing::AssertionFailure()
             << "first difference at (" << i % std::size_t(width) << ", " << i / std::size_t(width)
             << "): " << HexPixel(actual[i]) << ", expected " << HexPixel(expected[i]);
  }
  return ::testing::AssertionSuccess();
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
