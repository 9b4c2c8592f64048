/*
 * Builds small pictures from letters, a formula or a bitmap, and turns them into bitmaps for the
 * tests to draw with. Rows and Made push their pixels row by row, left to right, because At finds
 * a pixel at y * width + x.
 */
#include "graphics/Pictures.h"

#include "support/PixelMatch.h"

namespace harbor::testing {

Pixel LetterPixel(char letter) {
  switch (letter) {
    case '.': return kWhitePixel;
    case 'k': return kKey;
    case '1': return kNearKeyRed;
    case '2': return kNearKeyGreen;
    case '3': return kNearKeyBlue;
    default: {
      // Red below 128 keeps these apart from white and the key colours.
      const auto code = std::uint8_t(letter);
      // The casts wrap at 256: 'A' is 65, which gives red 65, green 190 and blue 455 - 256 = 199.
      // Green alone already differs for every code.
      return PixelFromRGB(code & 0x7F, std::uint8_t(255 - code), std::uint8_t(code * 7));
    }
  }
}

Image Image::Of(const TBitmap& picture) {
  return {picture.Width(), picture.Height(), {picture.PixelData().begin(), picture.PixelData().end()}};
}

Image Image::Rows(const std::vector<std::string>& rows) {
  // The width comes from the first row, so the others must be as long or the pixels after them
  // shift. No rows give 0 x 0.
  Image image{rows.empty() ? 0 : int(rows[0].size()), int(rows.size()), {}};
  for (const std::string& row : rows)
    for (char letter : row) image.pixels.push_back(LetterPixel(letter));
  return image;
}

Image Image::Made(int width, int height, const std::function<Pixel(int, int)>& pixel) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.pixels.push_back(pixel(x, y));
  return image;
}

Image Gradient(int width, int height) {
  return Image::Made(width, height, [](int x, int y) {
    // 9 and 13 are odd, so the wrapped bytes do not repeat within 256 columns or rows.
    return PixelFromRGB(std::uint8_t(x * 9 + 1), std::uint8_t(y * 13 + 2), 0x40);
  });
}

std::unique_ptr<TBitmap> MakePicture(const Image& image) {
  auto picture = std::make_unique<TBitmap>();
  picture->Assign(image.width, image.height, image.pixels, nullptr);
  return picture;
}

::testing::AssertionResult SameImage(const Image& actual, const Image& expected) {
  // SamePixels walks actual's size, so a smaller expected would be read past its end.
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure()
           << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
           << "x" << expected.height;
  return SamePixels(
      actual.width, actual.height, [&](int x, int y) { return actual.At(x, y); },
      [&](int x, int y) { return expected.At(x, y); });
}

}  // namespace harbor::testing
