/*
 * Draws short texts into white pictures and checks the pixels that come out: where ink may fall,
 * how the colour is stored, what clipping leaves and that different letters look different. Each
 * test fills its picture through MakeWhite first, so that any pixel other than kWhite counts as
 * ink, and ChangedArea reduces that ink to one rectangle. The expectations come from the font's
 * own measurements or from a second, unclipped drawing, so no stored images are needed.
 */
#include <gtest/gtest.h>

#include "harbor/graphics/Bitmap.h"
#include "harbor/text/Font.h"
#include "support/PixelMatch.h"

namespace harbor {
namespace {

constexpr Pixel kWhite = 0x00FFFFFF;

void MakeWhite(TBitmap& picture, int width, int height) {
  picture.SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.ScanLine(y)[x] = kWhite;
}

// The smallest rectangle holding every pixel that is not white.
TRect ChangedArea(const TBitmap& picture) {
  // Stays as constructed when the whole picture is white, which the tests detect with IsEmpty.
  // Right and bottom are exclusive: a single changed pixel at (3, 2) gives 3, 2 to 4, 3.
  TRect area;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if (picture.ScanLine(y)[x] != kWhite) area = area.Union(Bounds(x, y, 1, 1));
  return area;
}

class DrawText : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so each one opens its own font.
  std::unique_ptr<Font> font_ = Font::Open("MS Sans Serif", 11);
};

TEST_F(DrawText, MarksOnlyTheTextBox) {
  const std::string text = "Hg0";
  TBitmap picture;
  MakeWhite(picture, 60, 30);
  font_->DrawText(picture, 7, 5, text, clBlack, picture.BoundsRect());
  const TRect box = Bounds(7, 5, font_->TextWidth(text), font_->TextHeight(text));
  const TRect changed = ChangedArea(picture);
  ASSERT_FALSE(changed.IsEmpty());
  // The union equals the box only if no ink lies outside it; the ink may well be smaller than the
  // box.
  EXPECT_EQ(changed.Union(box), box) << "ink at " << changed.Left << "," << changed.Top << "-"
                                     << changed.Right << "," << changed.Bottom;
  // Antialiased black on white stays grey: every channel equal.
  for (int y = changed.Top; y < changed.Bottom; ++y)
    for (int x = changed.Left; x < changed.Right; ++x) {
      const Pixel p = picture.ScanLine(y)[x];
      // The last comparison leaves p >> 16 unmasked, so it also demands that the top byte is zero.
      ASSERT_TRUE((p & 0xFF) == ((p >> 8) & 0xFF) && (p & 0xFF) == (p >> 16))
          << std::hex << p << " at " << std::dec << x << "," << y;
    }
}

TEST_F(DrawText, DrawsInTheGivenColourWithRedInTheLowByte) {
  TBitmap picture;
  MakeWhite(picture, 40, 20);
  // The colour value carries red in its low byte, 0x000000FF, while a pixel carries it in bits 16
  // to 23. Over white, a half covered pixel comes out near 0x00FF8080: red full, green and blue
  // equal. With the channels swapped, red would drop instead.
  font_->DrawText(picture, 2, 2, "HH", RGB(255, 0, 0), picture.BoundsRect());
  bool inked = false;
  for (Pixel p : picture.PixelData()) {
    ASSERT_EQ(p >> 16, 0xFFu) << std::hex << p;  // red stays full
    ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF) << std::hex << p;
    inked = inked || p != kWhite;
  }
  EXPECT_TRUE(inked);
}

TEST_F(DrawText, ClippingCutsTheSameRenderingWithoutMovingIt) {
  const std::string text = "Wave 0";
  TBitmap reference;
  MakeWhite(reference, 80, 40);
  // Drawn at (20, 20) in a larger picture, so the text has room on all sides and the cases below
  // can look up pixels around it.
  font_->DrawText(reference, 20, 20, text, clBlack, reference.BoundsRect());

  struct ClipCase {
    int X, Y;  // where the text goes in a 30 × 12 picture
    TRect Clip;
  };
  const ClipCase cases[] = {
      {2, 0, Rect(0, 0, 30, 12)},        // the picture alone clips
      {-8, -4, Rect(0, 0, 30, 12)},      // partly above and left of the picture
      {10, 6, Rect(0, 0, 30, 12)},       // partly below and right
      {2, 0, Rect(5, 3, 14, 9)},         // a clip inside the picture
      {2, 0, Rect(-50, -50, 100, 100)},  // a clip larger than the picture
      {2, 0, Rect(40, 0, 50, 12)},       // a clip outside the picture
  };
  for (const ClipCase& c : cases) {
    TBitmap picture;
    MakeWhite(picture, 30, 12);
    font_->DrawText(picture, c.X, c.Y, text, clBlack, c.Clip);
    const TRect inside = c.Clip.Intersect(picture.BoundsRect());
    TBitmap expected;
    MakeWhite(expected, 30, 12);
    // Shifts each pixel to its place in the reference. With the text at (-8, -4), pixel (0, 0) is
    // compared with (28, 24) there. Over all the cases the lookups stay within x 10 to 57 and y 14
    // to 35, inside the 80 × 40 reference; new cases must keep to it too. For the clip outside the
    // picture the loops don't run and white is expected throughout.
    for (int y = inside.Top; y < inside.Bottom; ++y)
      for (int x = inside.Left; x < inside.Right; ++x)
        expected.ScanLine(y)[x] = reference.ScanLine(y + 20 - c.Y)[x + 20 - c.X];
    EXPECT_TRUE(testing::SamePicture(picture, expected)) << "text at " << c.X << "," << c.Y;
  }
}

TEST_F(DrawText, RendersCyrillicGlyphs) {
  // Missing glyphs would all draw the same replacement box.
  const std::string letters[] = {"Д", "Ж", "с"};
  std::vector<std::vector<Pixel>> drawn;
  for (const std::string& letter : letters) {
    TBitmap picture;
    MakeWhite(picture, 16, 16);
    font_->DrawText(picture, 2, 1, letter, clBlack, picture.BoundsRect());
    EXPECT_FALSE(ChangedArea(picture).IsEmpty()) << letter;
    // Copied, because the picture is gone at the end of each round.
    drawn.emplace_back(picture.PixelData().begin(), picture.PixelData().end());
  }
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_NE(drawn[1], drawn[2]);
}

TEST_F(DrawText, EmptyTextAndEmptyPicturesAreLeftAlone) {
  TBitmap picture;
  MakeWhite(picture, 10, 10);
  font_->DrawText(picture, 0, 0, "", clBlack, picture.BoundsRect());
  EXPECT_TRUE(ChangedArea(picture).IsEmpty());
  TBitmap empty;
  // The clip claims 10 × 10 pixels that the picture doesn't have, so the picture's own size has to
  // limit the drawing.
  font_->DrawText(empty, 0, 0, "0", clBlack, Rect(0, 0, 10, 10));
  EXPECT_TRUE(empty.Empty());
}

}  // namespace
}  // namespace harbor
