// The drawing surface of a picture control: made on first use at the size of
// that moment, and reporting each drawing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/Pictures.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/PictureArea.h"
#include "harbor/graphics/Rect.h"

namespace harbor::testing {
namespace {

using testing::PrintTo;

// Stands in for the control that owns the area and counts its calls back. Both callbacks capture
// this, so an Owner must stay where it was made: a copy's callbacks would still count on the first
// one. The area is declared last, so the size and counters it calls on exist before it and outlive
// it.
struct Owner {
  TSize size{7, 5};
  int size_reads = 0;
  int drawn = 0;
  std::vector<TRect> changed;
  PictureArea area{[this] {
                     ++size_reads;
                     return size;
                   },
                   [this](const TRect& rect) {
                     ++drawn;
                     changed.push_back(rect);
                   }};
};

struct FirstUse {
  std::string name;
  std::function<void(TCanvas&)> use;
  // Drawing calls count as 1 even where no pixel can change; calls that only read count as 0,
  // though they make the picture too.
  int drawn;  // reports expected from this one use
};

class PictureAreaFirstUse : public ::testing::TestWithParam<FirstUse> {};

TEST_P(PictureAreaFirstUse, MakesAWhitePictureOfTheSizeAtThatMoment) {
  const FirstUse& c = GetParam();
  Owner owner;
  EXPECT_EQ(owner.area.Picture(), nullptr);
  // The size changes from 7x5 after the area is built but before its first use. A picture of 4x3
  // therefore shows that the size was not read in the constructor.
  owner.size = {4, 3};
  c.use(owner.area.Canvas());
  ASSERT_NE(owner.area.Picture(), nullptr);
  EXPECT_EQ(owner.size_reads, 1);
  EXPECT_EQ(owner.drawn, c.drawn);
  EXPECT_TRUE(SameImage(Image::Of(*owner.area.Picture()),
                        Image::Made(4, 3, [](int, int) { return kWhitePixel; })));
}

// None of these uses changes a pixel of the 4x3 picture, which lets one all-white image serve as
// the expected result for them all.
const FirstUse kFirstUses[] = {
    {"DrawOfAnEmptyPicture", [](TCanvas& c) {
       TBitmap empty;
       c.Draw(0, 0, empty);
     }, 1},
    {"DrawWhollyOutside",
     [](TCanvas& c) { c.Draw(10, 10, *MakePicture(Image::Rows({"A"}))); }, 1},
    {"CopyRectOfNothing",
     [](TCanvas& c) {
       c.CopyRect(Rect(0, 0, 0, 0), MakePicture(Image::Rows({"A"}))->Canvas(), Rect(0, 0, 1, 1));
     },
     1},
    {"FillRectOutside", [](TCanvas& c) { c.FillRect(Rect(-3, 0, -1, 1), clBlack); }, 1},
    {"SetPixelOutside", [](TCanvas& c) { c.SetPixel(-1, -1, clBlack); }, 1},
    {"ReadingAPixel", [](TCanvas& c) { c.Pixels(0, 0); }, 0},
    {"AskingForTheClipRect", [](TCanvas& c) { c.ClipRect(); }, 0},
};

// gtest takes only letters, digits and underscores in these names, and each must be unique, so a
// new entry's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Uses, PictureAreaFirstUse, ::testing::ValuesIn(kFirstUses),
                         [](const auto& info) { return info.param.name; });

TEST(PictureArea, SizeIsReadOnlyAtFirstUse) {
  Owner owner;
  owner.area.Canvas().FillRect(Rect(0, 0, 1, 1), clBlack);
  owner.size = {20, 20};
  owner.area.Canvas().FillRect(Rect(0, 0, 1, 1), clBlack);
  EXPECT_EQ(owner.size_reads, 1);
  // Still 7x5: the picture made at first use does not follow the later change to 20x20.
  EXPECT_EQ(owner.area.Canvas().ClipRect(), Rect(0, 0, 7, 5));
}

TEST(PictureArea, ReportsEachDrawingOnce) {
  Owner owner;
  auto ship = MakePicture(Image::Rows({"kA", "Ak"}));
  // A keyed draw may skip pixels inside its rectangle, yet it must still come out as one report
  // and not one for each run of pixels.
  ship->SetTransparent(true);
  ship->SetTransparentColor(ColorFromPixel(kKey));
  TCanvas& canvas = owner.area.Canvas();
  canvas.Draw(1, 1, *ship);
  EXPECT_EQ(owner.drawn, 1);
  canvas.CopyRect(Rect(0, 0, 2, 2), ship->Canvas(), Rect(0, 0, 2, 2));
  EXPECT_EQ(owner.drawn, 2);
  canvas.FillRect(Rect(0, 0, 1, 1), clBlack);
  EXPECT_EQ(owner.drawn, 3);
  canvas.Pixels(0, 0);
  EXPECT_EQ(owner.drawn, 3);
}

TEST(PictureArea, AsACopySourceIsMadeButNotReported) {
  Owner owner;
  TBitmap target;
  target.SetSize(2, 2);
  // The area is only read here, so it makes its white picture but has no change to report; the
  // drawing is done on the target.
  target.Canvas().CopyRect(Rect(0, 0, 2, 2), owner.area.Canvas(), Rect(0, 0, 2, 2));
  ASSERT_NE(owner.area.Picture(), nullptr);
  EXPECT_EQ(owner.drawn, 0);
  EXPECT_TRUE(SameImage(Image::Of(target), Image::Rows({"..", ".."})));
}

TEST(PictureArea, AGivenPictureIsUsedWithoutReadingTheSize) {
  Owner owner;
  owner.area.SetPicture(MakePicture(Image::Rows({"AB"})));
  owner.area.Canvas().SetPixel(1, 0, ColorFromPixel(LetterPixel('C')));
  // With a picture given there is nothing to make, so the size callback is never called, and
  // drawing goes straight onto the given picture: B at (1, 0) becomes C.
  EXPECT_EQ(owner.size_reads, 0);
  EXPECT_TRUE(SameImage(Image::Of(*owner.area.Picture()), Image::Rows({"AC"})));
}

TEST(PictureArea, DrawingShowsOnItsPicture) {
  Owner owner;
  const Image sea = Gradient(9, 3);
  owner.area.Canvas().Draw(0, 0, *MakePicture(sea));
  // The 9x3 picture loses columns 7 and 8 at the right edge of the 7x5 area, and rows 3 and 4
  // below it stay white.
  const Image expected =
      Image::Made(7, 5, [&](int x, int y) { return y < 3 ? sea.At(x, y) : kWhitePixel; });
  EXPECT_TRUE(SameImage(Image::Of(*owner.area.Picture()), expected));
}

TEST(PictureArea, ReportsAllOfANewPictureThenWhatEachDrawingChanged) {
  Owner owner;
  const auto dot = MakePicture(Image::Rows({"AB", "CD"}));
  owner.area.Canvas().Draw(3, 1, *dot);   // the first use makes the picture
  owner.area.Canvas().Draw(6, 4, *dot);   // partly outside it
  owner.area.Canvas().Draw(20, 20, *dot);  // wholly outside
  owner.area.Canvas().Draw(3, 1, *dot);   // what is there already
  // Every draw reports, even one that changes nothing, so four calls give four entries.
  ASSERT_EQ(owner.changed.size(), 4u);
  // The dot covers only (3, 1) to (5, 3), but the white picture around it is new as well, so all
  // of it is reported.
  EXPECT_EQ(owner.changed[0], Rect(0, 0, 7, 5));
  // Two pixels wide and high at (6, 4), the dot would reach (8, 6); cut to 7x5, only the pixel at
  // (6, 4) is left, as right and bottom are exclusive.
  EXPECT_EQ(owner.changed[1], Rect(6, 4, 7, 5));
  EXPECT_TRUE(owner.changed[2].IsEmpty());
  // The rectangle follows the pixels that differ, not the area drawn: repeating the first draw
  // alters none, so it is empty.
  EXPECT_TRUE(owner.changed[3].IsEmpty());
}

}  // namespace
}  // namespace harbor::testing
