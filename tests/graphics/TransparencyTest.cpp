// Which pixels of a transparent picture let the destination through, and
// when the mask made from them is kept or made again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/Pictures.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Palette.h"
#include "harbor/graphics/Rect.h"

namespace harbor::testing {
namespace {

using testing::PrintTo;

// What a keyed draw at (0, 0) onto a surface of the picture's size gives,
// pixel by pixel: the surface wherever `decides` has the key colour, the
// picture elsewhere.
Image KeyedOver(const Image& surface, const Image& decides, const Image& picture, Pixel key) {
  Image out = surface;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (decides.At(x, y) != key) out.At(x, y) = picture.At(x, y);
  return out;
}

Image DrawnOverGradient(TBitmap& picture) {
  auto surface = MakePicture(Gradient(picture.Width(), picture.Height()));
  surface->Canvas().Draw(0, 0, picture);
  return Image::Of(*surface);
}

struct KeyCase {
  std::string name;
  std::vector<std::string> rows;
  std::function<void(TBitmap&)> set_key;
  Pixel keyed_pixel;  // which pixels are expected to let the surface through
};

class Keying : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Keying, LetsTheSurfaceThroughExactlyWhereThePictureHasTheKey) {
  const KeyCase& c = GetParam();
  const Image rows = Image::Rows(c.rows);
  auto picture = MakePicture(rows);
  picture->SetTransparent(true);
  c.set_key(*picture);
  const Image surface = Gradient(rows.width, rows.height);
  EXPECT_TRUE(SameImage(DrawnOverGradient(*picture), KeyedOver(surface, rows, rows, c.keyed_pixel)));
}

const std::vector<std::string> kShip = {
    "kkkkkk",
    "kkABkk",
    "kCkkDk",  // key pixels inside the body let the surface through too
    "k123kk",  // one step from the key in red, green, blue: drawn
    "kkkk.k",  // white, which an invalid key must not be taken for
};

const KeyCase kKeys[] = {
    {"KeyFromPixelOneOne", kShip,
     [](TBitmap& p) { p.SetTransparentColor(p.Canvas().Pixels(1, 1)); }, kKey},
    {"KeyAsColourValue", kShip, [](TBitmap& p) { p.SetTransparentColor(RGB(0xFF, 0x00, 0xFF)); },
     kKey},
    {"NearKeyRedAsKey", kShip,
     [](TBitmap& p) { p.SetTransparentColor(ColorFromPixel(kNearKeyRed)); }, kNearKeyRed},
    {"DefaultKeyIsBottomLeftPixel", {"kAk", "AkB", "Ckk"}, [](TBitmap&) {}, LetterPixel('C')},
    {"InvalidKeyKeysNothing", kShip, [](TBitmap& p) { p.SetTransparentColor(clInvalid); },
     0xFFFFFFFF},
};

INSTANTIATE_TEST_SUITE_P(Keys, Keying, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return info.param.name; });

TEST(Keying, ColourValueIsReadAsBlueGreenRed) {
  // Red 0x10, blue 0x80 as a colour value; the pixel with the channels
  // swapped must be drawn.
  const Pixel keyed = PixelFromRGB(0x10, 0x20, 0x80);
  const Pixel swapped = PixelFromRGB(0x80, 0x20, 0x10);
  const Image rows = Image::Made(2, 1, [&](int x, int) { return x == 0 ? keyed : swapped; });
  auto picture = MakePicture(rows);
  picture->SetTransparent(true);
  picture->SetTransparentColor(0x00802010);
  EXPECT_TRUE(SameImage(DrawnOverGradient(*picture), KeyedOver(Gradient(2, 1), rows, rows, keyed)));
}

TEST(Keying, SystemColourKeysTheColourItStandsFor) {
  const Pixel face = PixelFromColor(ColorToRGB(clBtnFace));
  const Image rows = Image::Made(3, 1, [&](int x, int) { return x == 1 ? face : LetterPixel('A'); });
  auto picture = MakePicture(rows);
  picture->SetTransparent(true);
  picture->SetTransparentColor(clBtnFace);
  EXPECT_TRUE(SameImage(DrawnOverGradient(*picture), KeyedOver(Gradient(3, 1), rows, rows, face)));
}

TEST(Keying, KeyWithoutTransparentIsOpaque) {
  auto picture = MakePicture(Image::Rows(kShip));
  picture->SetTransparentColor(ColorFromPixel(kKey));
  EXPECT_TRUE(SameImage(DrawnOverGradient(*picture), Image::Rows(kShip)));
}

TEST(Keying, NewPictureHasNoKeyAndIsOpaque) {
  TBitmap picture;
  EXPECT_FALSE(picture.Transparent());
  EXPECT_EQ(picture.TransparentColor(), clInvalid);
}

// The mask is made on the first keyed draw. Then a pixel of the body is
// turned into the key by writing it directly, which the picture is not told
// of; whether the next draw lets the surface through there shows whether
// the operation in between made the mask again.
enum class Mask { Kept, Remade };

struct MaskCase {
  std::string name;
  std::function<void(TBitmap&)> operation;
  Mask expected;
};

class MaskCache : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskCache, IsRemadeExactlyWhenPixelsSizeOrKeyChange) {
  const MaskCase& c = GetParam();
  auto picture = MakePicture(Image::Rows({"kkkk", "kABk", "kCDk", "kkkk"}));
  picture->SetTransparent(true);
  picture->SetTransparentColor(ColorFromPixel(kKey));
  DrawnOverGradient(*picture);
  const Image mask_made_from = Image::Of(*picture);

  picture->ScanLine(1)[1] = kKey;
  c.operation(*picture);

  const Image now = Image::Of(*picture);
  const Image& decides = c.expected == Mask::Kept ? mask_made_from : now;
  EXPECT_TRUE(SameImage(DrawnOverGradient(*picture),
                        KeyedOver(Gradient(now.width, now.height), decides, now, kKey)));
}

const MaskCase kMaskCases[] = {
    {"KeptByDrawingIt", [](TBitmap& p) { DrawnOverGradient(p); }, Mask::Kept},
    {"KeptByCopyingFromIt",
     [](TBitmap& p) {
       TBitmap other;
       other.SetSize(4, 4);
       other.Canvas().CopyRect(Rect(0, 0, 4, 4), p.Canvas(), Rect(0, 0, 4, 4));
     },
     Mask::Kept},
    {"KeptByReadingAPixel", [](TBitmap& p) { p.Canvas().Pixels(2, 2); }, Mask::Kept},
    {"KeptBySettingTransparentAgain", [](TBitmap& p) { p.SetTransparent(true); }, Mask::Kept},
    {"KeptBySettingTheSameKey",
     [](TBitmap& p) { p.SetTransparentColor(ColorFromPixel(kKey)); }, Mask::Kept},
    {"KeptBySettingTheSameSize", [](TBitmap& p) { p.SetSize(4, 4); }, Mask::Kept},
    {"KeptBySettingAPalette",
     [](TBitmap& p) { p.SetPalette(std::make_shared<TPalette>()); }, Mask::Kept},
    {"KeptBySettingTheCopyMode", [](TBitmap& p) { p.Canvas().SetCopyMode(cmSrcCopy); },
     Mask::Kept},
    {"RemadeWhenTold", [](TBitmap& p) { p.Changed(); }, Mask::Remade},
    {"RemadeBySetPixelElsewhere", [](TBitmap& p) { p.Canvas().SetPixel(3, 3, RGB(1, 2, 3)); },
     Mask::Remade},
    {"RemadeByFillRectElsewhere",
     [](TBitmap& p) { p.Canvas().FillRect(Rect(0, 3, 2, 4), RGB(4, 5, 6)); }, Mask::Remade},
    {"RemadeByCopyIntoIt",
     [](TBitmap& p) {
       auto source = MakePicture(Image::Rows({"E"}));
       p.Canvas().CopyRect(Rect(3, 0, 4, 1), source->Canvas(), Rect(0, 0, 1, 1));
     },
     Mask::Remade},
    {"RemadeByDrawingOntoIt",
     [](TBitmap& p) {
       auto source = MakePicture(Image::Rows({"E"}));
       p.Canvas().Draw(0, 0, *source);
     },
     Mask::Remade},
    {"RemadeByWidening", [](TBitmap& p) { p.SetWidth(5); }, Mask::Remade},
    {"RemadeByLowering", [](TBitmap& p) { p.SetHeight(3); }, Mask::Remade},
    {"RemadeByAnotherKeyAndBack",
     [](TBitmap& p) {
       p.SetTransparentColor(clBlack);
       DrawnOverGradient(p);
       p.SetTransparentColor(ColorFromPixel(kKey));
     },
     Mask::Remade},
};

INSTANTIATE_TEST_SUITE_P(Operations, MaskCache, ::testing::ValuesIn(kMaskCases),
                         [](const auto& info) { return info.param.name; });

TEST(MaskCacheDefaultKey, FollowsTheBottomLeftPixel) {
  auto picture = MakePicture(Image::Rows({"ABA", "BAB", "Akk"}));
  picture->SetTransparent(true);
  DrawnOverGradient(*picture);
  picture->Canvas().SetPixel(0, 2, ColorFromPixel(kKey));
  const Image now = Image::Of(*picture);
  EXPECT_TRUE(SameImage(DrawnOverGradient(*picture), KeyedOver(Gradient(3, 3), now, now, kKey)));
}

}  // namespace
}  // namespace harbor::testing
