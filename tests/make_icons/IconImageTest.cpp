/*
 * Checks how icons are shrunk and how they are made from bitmaps. Icon builds inputs and
 * expectations from four-byte pixels, and SameIcon compares whole icons through RgbaAt, so a wrong
 * opacity shows as well as a wrong colour. Sizes that cannot be made and pictures that are not
 * square must throw with an exact message.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "IconImage.h"
#include "harbor/core/Exceptions.h"
#include "support/PixelMatch.h"

namespace make_icons {
namespace {

using Rgba = std::array<std::uint8_t, 4>;
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

// The pixels are given row by row, and there must be size * size of them, as the count is not
// checked here.
IconImage Icon(int size, const std::vector<Rgba>& pixels) {
  IconImage icon{size, {}};
  for (const Rgba& p : pixels) icon.Rgba.insert(icon.Rgba.end(), p.begin(), p.end());
  return icon;
}

// A pixel's four bytes as one value, shown as 0xRRGGBBAA.
std::uint32_t RgbaAt(const IconImage& icon, int x, int y) {
  const std::size_t at = (std::size_t(y) * std::size_t(icon.Size) + std::size_t(x)) * 4;
  // The bytes are widened before shifting, since 255 << 24 would not fit the int they are promoted
  // to.
  return std::uint32_t(icon.Rgba[at]) << 24 | std::uint32_t(icon.Rgba[at + 1]) << 16 |
         std::uint32_t(icon.Rgba[at + 2]) << 8 | icon.Rgba[at + 3];
}

::testing::AssertionResult SameIcon(const IconImage& actual, const IconImage& expected) {
  // The byte counts must agree too, because RgbaAt works out its index from Size alone.
  if (actual.Size != expected.Size || actual.Rgba.size() != expected.Rgba.size())
    return ::testing::AssertionFailure()
           << "size " << actual.Size << ", expected " << expected.Size;
  return harbor::testing::SamePixels(
      actual.Size, actual.Size, [&](int x, int y) { return RgbaAt(actual, x, y); },
      [&](int x, int y) { return RgbaAt(expected, x, y); });
}

struct ShrinkCase {
  const char* Name;
  IconImage From;
  int Size;
  IconImage Expected;
};

// Expected values worked by hand: each target pixel covers scale x scale
// source pixels, partly covered ones weighted by the part covered, colours
// weighted by opacity.
TEST(IconImage, ShrinkAveragesTheCoveredArea) {
  // In the last case each target covers 1.5 x 1.5 = 2.25 source pixels and a quarter of the dot,
  // so its opacity is 255 * 0.25 / 2.25, about 28. The colour stays the dot's, as nothing else
  // there has any opacity.
  const Rgba dot{10, 200, 30, 255};
  // Results round to the nearest: two opaque pixels in four give an opacity of 510 / 4 = 127.5,
  // kept as 128. In the third case the opacity is (51 + 3 * 255) / 4 = 204, and red is 255 * 51 /
  // 816, about 16.
  const std::vector<ShrinkCase> cases = {
      {"same size keeps opaque pixels, see-through ones lose their colour",
       Icon(2, {kRed, {9, 9, 9, 0}, kBlue, kRed}), 2, Icon(2, {kRed, kClear, kBlue, kRed})},
      {"halving: colour from the opaque half, half the opacity",
       Icon(2, {kRed, kClear, kClear, kBlue}), 1, Icon(1, {{128, 0, 128, 128}})},
      {"halving a half-opaque pixel with an opaque one weights them by opacity",
       Icon(2, {{255, 0, 0, 51}, kBlue, kBlue, kBlue}), 1, Icon(1, {{16, 0, 239, 204}})},
      {"three to two: a uniform icon stays uniform and opaque", Icon(3, std::vector<Rgba>(9, dot)),
       2, Icon(2, std::vector<Rgba>(4, dot))},
      {"three to two: the middle pixel is shared, a quarter of it to each",
       Icon(3, {kClear, kClear, kClear, kClear, dot, kClear, kClear, kClear, kClear}), 2,
       Icon(2, std::vector<Rgba>(4, {10, 200, 30, 28}))},
  };
  for (const ShrinkCase& c : cases) {
    EXPECT_TRUE(SameIcon(Shrink(c.From, c.Size), c.Expected)) << c.Name;
  }
}

TEST(IconImage, ShrinkRefusesSizesItCannotMake) {
  const IconImage icon = Icon(2, std::vector<Rgba>(4, kRed));
  // Nothing can be made at 0, and 3 would mean enlarging.
  for (const int size : {0, 3}) {
    try {
      Shrink(icon, size);
      ADD_FAILURE() << "no failure for size " << size;
    } catch (const harbor::Exception& e) {
      EXPECT_EQ(e.Message(), "Cannot shrink a 2-pixel icon to " + std::to_string(size) + " pixels");
    }
  }
}

TEST(IconImage, FromPictureClearsTheKeyColourOfTransparentPictures) {
  harbor::TBitmap picture;
  picture.SetSize(2, 2);
  picture.ScanLine(0)[0] = 0xFF0000;
  picture.ScanLine(0)[1] = 0x00FF00;
  picture.ScanLine(1)[0] = 0x0000FF;
  picture.ScanLine(1)[1] = 0x00FF00;
  // The key is set before the picture is transparent, and must change nothing until it is: green
  // stays opaque in the first comparison.
  picture.SetTransparentColor(harbor::RGB(0, 255, 0));
  const IconImage opaque = Icon(2, {kRed, {0, 255, 0, 255}, kBlue, {0, 255, 0, 255}});
  EXPECT_TRUE(SameIcon(FromPicture(picture), opaque));
  picture.SetTransparent(true);
  // Only the opacity of the key pixels drops to 0; their green stays, unlike in Shrink, which
  // turns see-through pixels to zeros.
  const IconImage keyed = Icon(2, {kRed, {0, 255, 0, 0}, kBlue, {0, 255, 0, 0}});
  EXPECT_TRUE(SameIcon(FromPicture(picture), keyed));
}

TEST(IconImage, FromPictureWantsASquare) {
  harbor::TBitmap picture;
  picture.SetSize(3, 2);
  try {
    FromPicture(picture);
    ADD_FAILURE() << "no failure";
  } catch (const harbor::Exception& e) {
    EXPECT_EQ(e.Message(), "The icon is not square: 3 x 2");
  }
}

}  // namespace
}  // namespace make_icons
