#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"

// Small pictures for the graphics tests, written as rows of letters or made
// from a formula, and compared whole against an expectation computed apart
// from the code under test.
namespace harbor::testing {

// The key colour the ship pictures below are drawn with, and colours one
// step away from it in red, green and blue.
constexpr Pixel kKey = 0x00FF00FF;
constexpr Pixel kNearKeyRed = 0x00FE00FF;
constexpr Pixel kNearKeyGreen = 0x00FF01FF;
constexpr Pixel kNearKeyBlue = 0x00FF00FE;

// '.' is white, 'k' the key, '1' '2' '3' the near-key colours; every other
// character is a colour of its own.
Pixel LetterPixel(char letter);

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Pixel At(std::int64_t x, std::int64_t y) const { return pixels[std::size_t(y * width + x)]; }
  Pixel& At(std::int64_t x, std::int64_t y) { return pixels[std::size_t(y * width + x)]; }
  bool Contains(std::int64_t x, std::int64_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height;
  }

  static Image Of(const TBitmap& picture);
  static Image Rows(const std::vector<std::string>& rows);
  static Image Made(int width, int height, const std::function<Pixel(int, int)>& pixel);
};

// Every pixel different, so a pixel taken from the wrong place shows.
Image Gradient(int width, int height);

std::unique_ptr<TBitmap> MakePicture(const Image& image);

// Table rows show by their name when a parameterised case fails.
template <typename Case>
  requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// Equal sizes and pixels; otherwise says where the first difference lies.
::testing::AssertionResult SameImage(const Image& actual, const Image& expected);

}  // namespace harbor::testing
