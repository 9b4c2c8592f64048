/*
 * Draws bevels and focus rectangles into a small bitmap and compares each pixel with a picture
 * spelled out in letters. A table row holds a drawing function and the expected rows; the loop
 * fills a fresh bitmap, runs the function on it, and turns the letters into colours for the
 * comparison.
 */
#include <gtest/gtest.h>

#include <map>

#include "Pictures.h"
#include "harbor/widgets/Bevel.h"
#include "support/PixelMatch.h"

namespace harbor {
namespace {

using testing::HasPixels;
using testing::MakeFilled;

constexpr Pixel kBackground = 0x00102030;

// A picture written as rows of letters: '.' background, W white highlight,
// L 3D light, F face, S shadow, D dark shadow, K black.
std::vector<Pixel> Expect(const std::vector<std::string>& rows) {
  const std::map<char, Pixel> colours = {
      {'.', kBackground},        {'W', PixelOf(clBtnHighlight)}, {'L', PixelOf(cl3DLight)},
      {'F', PixelOf(clBtnFace)}, {'S', PixelOf(clBtnShadow)},    {'D', PixelOf(cl3DDkShadow)},
      {'K', PixelOf(clBlack)},
  };
  std::vector<Pixel> pixels;
  // The lookup throws for a letter that has no colour, so a misspelt picture fails instead of
  // matching by chance. Rows are joined top first, so pixel x, y lands at index y * 8 + x in these
  // 8-wide pictures.
  for (const std::string& row : rows)
    for (char c : row) pixels.push_back(colours.at(c));
  return pixels;
}

struct BevelCase {
  const char* Name;
  std::function<void(TBitmap&)> Draw;
  std::vector<std::string> Expected;
};

TEST(Bevel, DrawsClassicEdgesPixelForPixel) {
  // A clip far larger than the 8 x 7 picture, so it cuts nothing off. Right and bottom edges are
  // exclusive: Rect(1, 1, 7, 6) covers columns 1 to 6 and rows 1 to 5. The focus rectangle marks
  // only border pixels whose x + y is even, such as 1,1 and 2,4.
  const TRect all = Rect(-100, -100, 100, 100);
  // Each case's picture reads as rows.
  // clang-format off
  const BevelCase cases[] = {
      {"push button",
       [&](TBitmap& p) { bevel::Raised(p, Rect(1, 1, 7, 6), bevel::Edge::PushButton, all); },
       {"........",
        ".WWWWWD.",
        ".WLLLSD.",
        ".WLFFSD.",
        ".WSSSSD.",
        ".DDDDDD.",
        "........"}},
      {"scroll part",
       [&](TBitmap& p) { bevel::Raised(p, Rect(1, 1, 7, 6), bevel::Edge::ScrollPart, all); },
       {"........",
        ".LLLLLD.",
        ".LWWWSD.",
        ".LWFFSD.",
        ".LSSSSD.",
        ".DDDDDD.",
        "........"}},
      {"pushed",
       [&](TBitmap& p) { bevel::Pushed(p, Rect(1, 1, 7, 6), all); },
       {"........",
        ".SSSSSS.",
        ".SFFFFS.",
        ".SFFFFS.",
        ".SFFFFS.",
        ".SSSSSS.",
        "........"}},
      {"focus rectangle",
       [&](TBitmap& p) { bevel::FocusRect(p, Rect(1, 1, 6, 5), all); },
       {"........",
        ".K.K.K..",
        "........",
        ".K...K..",
        "..K.K...",
        "........",
        "........"}},
      {"clipped to a rectangle",
       [&](TBitmap& p) { bevel::Raised(p, Rect(1, 1, 7, 6), bevel::Edge::PushButton, Rect(3, 0, 9, 3)); },
       {"........",
        "...WWWD.",
        "...LLSD.",
        "........",
        "........",
        "........",
        "........"}},
      {"clipped to the picture",
       [&](TBitmap& p) { bevel::Raised(p, Rect(-3, 4, 4, 12), bevel::Edge::PushButton, all); },
       {"........",
        "........",
        "........",
        "........",
        "WWWD....",
        "LLSD....",
        "FFSD...."}},
  };
  // clang-format on
  for (const BevelCase& c : cases) {
    TBitmap picture;
    MakeFilled(picture, 8, 7, kBackground);
    c.Draw(picture);
    EXPECT_TRUE(HasPixels(picture, 8, 7, Expect(c.Expected))) << c.Name;
  }
}

}  // namespace
}  // namespace harbor
