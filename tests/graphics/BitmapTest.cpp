// Picture size, white fill, reading pixels, empty pictures and palettes.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Pictures.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/PictureSize.h"
#include "harbor/graphics/Palette.h"
#include "harbor/graphics/Rect.h"

namespace harbor::testing {
namespace {

Image White(int width, int height) {
  return Image::Made(width, height, [](int, int) { return kWhitePixel; });
}

TEST(PictureSize, NewPictureIsEmpty) {
  TBitmap picture;
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
  EXPECT_TRUE(picture.Empty());
  EXPECT_TRUE(picture.PixelData().empty());
}

TEST(PictureSize, WidthThenHeightGivesAWhitePictureOfThatSize) {
  // After SetWidth alone the height is still 0, so the pixels can only come into being, white, at
  // SetHeight.
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 2}, {160, 78}}) {
    TBitmap picture;
    picture.SetWidth(w);
    picture.SetHeight(h);
    EXPECT_TRUE(SameImage(Image::Of(picture), White(w, h))) << w << "x" << h;
  }
}

TEST(PictureSize, OnlyOneSideSetLeavesAnEmptyPicture) {
  TBitmap picture;
  picture.SetWidth(5);
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(picture.Height(), 0);
  EXPECT_TRUE(picture.Empty());
}

TEST(PictureSize, ResizingKeepsThePixelsInsideAndFillsNewOnesWhite) {
  struct Case {
    int width;
    int height;
    std::vector<std::string> expected;
  };
  // Rows have to be moved and not just the buffer resized: read three wide, the run A B C D would
  // give "ABC" as its first row, where "AB." is expected. At 1x2 the right column goes, so B and D
  // are lost and C stays in the second row.
  const Case cases[] = {
      {3, 2, {"AB.", "CD."}},
      {2, 3, {"AB", "CD", ".."}},
      {1, 2, {"A", "C"}},
      {1, 1, {"A"}},
      {3, 3, {"AB.", "CD.", "..."}},
  };
  for (const Case& c : cases) {
    auto picture = MakePicture(Image::Rows({"AB", "CD"}));
    picture->SetSize(c.width, c.height);
    EXPECT_TRUE(SameImage(Image::Of(*picture), Image::Rows(c.expected)))
        << c.width << "x" << c.height;
  }
}

TEST(PictureSize, ShrinkingToNothingAndGrowingAgainIsWhite) {
  auto picture = MakePicture(Image::Rows({"AB", "CD"}));
  // Width 0 drops all the pixels but leaves the height at 2. Setting the width alone therefore
  // brings back a 2x2 picture, and none of A to D may reappear in it.
  picture->SetWidth(0);
  picture->SetWidth(2);
  EXPECT_TRUE(SameImage(Image::Of(*picture), White(2, 2)));
}

TEST(PictureSize, NegativeSidesCountAsNothing) {
  TBitmap picture;
  // The negative side is stored as 0, not kept as -3, and the other side keeps its 4.
  picture.SetSize(-3, 4);
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 4);
  EXPECT_TRUE(picture.Empty());
}

TEST(PictureSize, TooLargeIsOutOfMemoryAndLeavesThePicture) {
  constexpr int kMost = int(kMaxPicturePixels);
  // The limit is on the product of the sides. 3 by kMost / 3 + 1 passes it by one to three pixels,
  // whatever the remainder of the division. INT_MAX squared is 2^62 - 2^32 + 1, which wrapped to
  // 32 bits would be 1 and look acceptable, so the check must not multiply in int.
  const std::pair<int, int> sizes[] = {
      {kMost + 1, 1}, {1, kMost + 1}, {(1 << 14) + 1, 1 << 14}, {3, kMost / 3 + 1}, {INT_MAX, INT_MAX}};
  for (const auto& [w, h] : sizes) {
    // A new picture for each size, so that a resize which fails halfway cannot hide behind the one
    // before. The old size and pixels must both survive the exception.
    auto picture = MakePicture(Image::Rows({"AB"}));
    try {
      picture->SetSize(w, h);
      ADD_FAILURE() << w << "x" << h << " was accepted";
    } catch (const EOutOfMemory& e) {
      EXPECT_EQ(e.Message(), "Out of memory");
    }
    EXPECT_TRUE(SameImage(Image::Of(*picture), Image::Rows({"AB"})));
  }
}

// Only the number of pixels is limited: a long thin picture is no larger
// than a small square one.
TEST(PictureSize, AnySideUpToTheLimitInAll) {
  const std::pair<int, int> sizes[] = {{100000, 1}, {1, 100000}, {1 << 17, 3}};
  for (const auto& [w, h] : sizes) {
    TBitmap picture;
    picture.SetSize(w, h);
    EXPECT_EQ(picture.Width(), w);
    EXPECT_EQ(picture.Height(), h);
    // The last pixel of the last row is the farthest one; for 1 << 17 by 3 it is x = 131071 on row
    // 2. Reading it white shows that the fill reached the end.
    EXPECT_EQ(picture.ScanLine(h - 1)[w - 1], kWhitePixel) << w << "x" << h;
  }
}

TEST(Pixels, ReadsTheColourValueAndSetPixelWritesIt) {
  TBitmap picture;
  picture.SetSize(3, 2);
  // Three different channel values, so that a swap of red and blue between TColor and the stored
  // pixel would show.
  picture.Canvas().SetPixel(2, 1, RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(picture.ScanLine(1)[2], PixelFromRGB(0x11, 0x22, 0x33));
  EXPECT_EQ(picture.Canvas().Pixels(2, 1), RGB(0x11, 0x22, 0x33));
  EXPECT_EQ(picture.Canvas().Pixels(0, 0), clWhite);
}

TEST(Pixels, OutsideThePictureIsInvalid) {
  auto picture = MakePicture(Image::Rows({"ABC", "DEF"}));
  // The picture is 3x2, so x runs from 0 to 2 and y from 0 to 1. Each coordinate needs its own
  // check: (3, 0) taken as an offset into packed rows would be 3 and read D. The extreme values
  // would overflow int if an offset were worked out before the check.
  const std::pair<int, int> outside[] = {{-1, 0},      {0, -1},           {3, 0},
                                         {0, 2},       {3, 2},            {INT_MIN, INT_MIN},
                                         {INT_MAX, 0}, {INT_MAX, INT_MAX}};
  for (const auto& [x, y] : outside)
    EXPECT_EQ(picture->Canvas().Pixels(x, y), clInvalid) << "(" << x << ", " << y << ")";
  TBitmap empty;
  EXPECT_EQ(empty.Canvas().Pixels(0, 0), clInvalid);
}

TEST(Pixels, SetPixelOutsideChangesNothing) {
  auto picture = MakePicture(Image::Rows({"AB"}));
  for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 1},
                             std::pair{INT_MAX, INT_MAX}})
    picture->Canvas().SetPixel(x, y, clBlack);
  EXPECT_TRUE(SameImage(Image::Of(*picture), Image::Rows({"AB"})));
}

TEST(EmptyPicture, DrawsNothingOpaqueOrKeyed) {
  // A picture is empty when either side is 0, so one with a width and no height must be skipped as
  // well, on the opaque path and on the keyed one.
  const std::pair<int, int> sizes[] = {{0, 0}, {3, 0}, {0, 3}};
  for (const auto& [w, h] : sizes)
    for (bool transparent : {false, true}) {
      TBitmap empty;
      empty.SetSize(w, h);
      empty.SetTransparent(transparent);
      auto surface = MakePicture(Gradient(4, 4));
      surface->Canvas().Draw(0, 0, empty);
      surface->Canvas().Draw(-1, 2, empty);
      EXPECT_TRUE(SameImage(Image::Of(*surface), Gradient(4, 4)))
          << w << "x" << h << " transparent " << transparent;
    }
}

TEST(Palette, SharedByTwoPicturesIsReleasedWhenTheLastGoes) {
  std::weak_ptr<const TPalette> watch;
  auto sea = std::make_unique<TBitmap>();
  auto under = std::make_unique<TBitmap>();
  {
    // The local pointer ends with this block. From then on only the pictures own the palette, and
    // the weak pointer watches it without keeping it alive.
    auto palette = std::make_shared<TPalette>(TPalette{{clBlack, clWhite}});
    watch = palette;
    sea->SetPalette(palette);
  }
  under->SetPalette(sea->Palette());
  // Equal addresses mean that the palette is shared and not copied.
  EXPECT_EQ(under->Palette().get(), sea->Palette().get());
  sea.reset();
  // This stops the test before the next line could follow a pointer to a palette already released.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(under->Palette()->Entries, (std::vector<TColor>{clBlack, clWhite}));
  under.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(Palette, NoneToShareChangesNothing) {
  auto picture = MakePicture(Image::Rows({"AB"}));
  TBitmap sea;
  // A new picture has no palette, so this passes a null pointer, which SetPalette takes as having
  // none.
  picture->SetPalette(sea.Palette());
  EXPECT_EQ(picture->Palette(), nullptr);
  EXPECT_TRUE(SameImage(Image::Of(*picture), Image::Rows({"AB"})));
}

}  // namespace
}  // namespace harbor::testing
