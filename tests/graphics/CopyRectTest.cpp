// Copies between pictures: plain, stretched, mirrored, from outside the
// source, and within one picture.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "graphics/Pictures.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor::testing {
namespace {

using testing::PrintTo;

struct Copy {
  std::string name;
  std::vector<std::string> source;
  // Either rectangle may have its left past its right, or its top past its bottom. One reversed
  // side mirrors the copy; the same side reversed in both cancels out.
  TRect from;
  TRect to;
  // The destination starts as 'x' everywhere and must end as this.
  std::vector<std::string> expected;
};

class CopyRectCases : public ::testing::TestWithParam<Copy> {};

TEST_P(CopyRectCases, GivesTheExpectedPicture) {
  const Copy& c = GetParam();
  // The destination takes its size from the expected rows, so a case needs at least one row and
  // rows of equal length. An 'x' left in the result means the copy did not touch that pixel, while
  // '.' means it wrote white from outside the source.
  const Image start = Image::Made(int(c.expected[0].size()), int(c.expected.size()),
                                  [](int, int) { return LetterPixel('x'); });
  auto source = MakePicture(Image::Rows(c.source));
  auto destination = MakePicture(start);
  // The destination rectangle comes first and the source rectangle last, the reverse of their
  // order in the struct.
  destination->Canvas().CopyRect(c.to, source->Canvas(), c.from);
  EXPECT_TRUE(SameImage(Image::Of(*destination), Image::Rows(c.expected)));
  EXPECT_TRUE(SameImage(Image::Of(*source), Image::Rows(c.source))) << "the source changed";
}

// A stretched copy takes the source pixel under the centre of each destination pixel: source left
// + (i + 0.5) * source width / destination width, rounded down. For 4 to 2 that is 1 and 3, hence
// "BD"; for 4 to 3 it is 0.67, 2 and 3.33, hence "ACD". Columns cut off by the surface still
// count: in StretchedDestinationPartlyOutside, surface column 0 is i = 2, position 1.25, so 'B'.
// In StretchedHugeBoth the widths differ by one, which puts column 1 just below 1 and so on 'A';
// widths near 2^32 need arithmetic wider than int.
const Copy kCopies[] = {
    {"EqualSizes", {"ABCD"}, Rect(0, 0, 4, 1), Rect(2, 0, 6, 1), {"xxABCDxx"}},
    {"EqualSizesPartOfSource", {"ABCD", "EFGH"}, Rect(1, 1, 3, 2), Rect(0, 0, 2, 1),
     {"FGxx", "xxxx"}},
    {"SourcePartlyRightOfPicture", {"ABCD"}, Rect(2, 0, 6, 1), Rect(0, 0, 4, 1), {"CD..xxxx"}},
    {"SourcePartlyLeftOfPicture", {"ABCD"}, Rect(-2, 0, 2, 1), Rect(0, 0, 4, 1), {"..ABxxxx"}},
    {"SourcePartlyBelowPicture", {"AB", "CD"}, Rect(0, 1, 2, 3), Rect(0, 0, 2, 2),
     {"CDx", "..x"}},
    {"SourceWhollyOutside", {"AB"}, Rect(5, 5, 7, 6), Rect(1, 0, 3, 1), {"x..x"}},
    {"SourceAtTheEndOfTheRange", {"AB"}, Rect(INT_MAX - 2, 0, INT_MAX, 1), Rect(1, 0, 3, 1),
     {"x..x"}},
    {"DestinationFarLeftOfTheRange", {"AB"}, Rect(0, 0, 2, 1), Rect(INT_MIN, 0, INT_MIN + 2, 1),
     {"xxxx"}},
    {"DestinationPartlyOutside", {"ABCD"}, Rect(0, 0, 4, 1), Rect(-1, 0, 3, 1), {"BCDx"}},
    {"EmptySourceRect", {"AB"}, Rect(1, 0, 1, 1), Rect(0, 0, 2, 1), {"xxxx"}},
    {"EmptyDestinationRect", {"AB"}, Rect(0, 0, 2, 1), Rect(1, 0, 1, 1), {"xxxx"}},
    {"WiderTwice", {"ABCD"}, Rect(0, 0, 4, 1), Rect(0, 0, 8, 1), {"AABBCCDD"}},
    {"NarrowerHalf", {"ABCD"}, Rect(0, 0, 4, 1), Rect(0, 0, 2, 1), {"BDxxxxxx"}},
    {"NarrowerThreeQuarters", {"ABCD"}, Rect(0, 0, 4, 1), Rect(0, 0, 3, 1), {"ACDxxxxx"}},
    {"WiderOneAndAHalf", {"AB"}, Rect(0, 0, 2, 1), Rect(0, 0, 3, 1), {"ABBx"}},
    {"TallerTwice", {"A", "B"}, Rect(0, 0, 1, 2), Rect(0, 0, 1, 4), {"Ax", "Ax", "Bx", "Bx"}},
    {"StretchedDestinationPartlyOutside", {"ABCD"}, Rect(0, 0, 4, 1), Rect(-2, 0, 6, 1),
     {"BBCCDDxx"}},
    {"StretchedSourcePartlyOutside", {"ABCD"}, Rect(2, 0, 6, 1), Rect(0, 0, 8, 1), {"CCDD...."}},
    {"MirroredByDestination", {"ABCD"}, Rect(0, 0, 4, 1), Rect(4, 0, 0, 1), {"DCBAxxxx"}},
    {"MirroredBySource", {"ABCD"}, Rect(4, 0, 0, 1), Rect(0, 0, 4, 1), {"DCBAxxxx"}},
    {"BothReversedIsNotMirrored", {"ABCD"}, Rect(4, 0, 0, 1), Rect(6, 0, 2, 1), {"xxABCDxx"}},
    {"MirroredAndWider", {"ABCD"}, Rect(0, 0, 4, 1), Rect(8, 0, 0, 1), {"DDCCBBAA"}},
    {"MirroredUpsideDown", {"A", "B", "C"}, Rect(0, 0, 1, 3), Rect(0, 3, 1, 0),
     {"Cx", "Bx", "Ax"}},
    {"MirroredPartlyOutsideSource", {"ABCD"}, Rect(2, 0, 6, 1), Rect(4, 0, 0, 1), {"..DCxxxx"}},
    {"StretchedHugeSource", {"AB"}, Rect(INT_MIN, 0, INT_MAX, 1), Rect(0, 0, 4, 1), {"...."}},
    {"StretchedHugeDestination", {"AB"}, Rect(0, 0, 2, 1), Rect(INT_MIN, 0, INT_MAX, 1),
     {"BBBB"}},
    {"StretchedHugeBoth", {"AB"}, Rect(INT_MIN, 0, INT_MAX - 1, 1), Rect(INT_MIN, 0, INT_MAX, 1),
     {".AB."}},
};

INSTANTIATE_TEST_SUITE_P(Copies, CopyRectCases, ::testing::ValuesIn(kCopies),
                         [](const auto& info) { return info.param.name; });

// Copies inside the single row "ABCDE", with that picture as both source and destination.
struct WithinOnePicture {
  std::string name;
  TRect from;
  TRect to;
  std::string expected;
};

class CopyWithinOnePicture : public ::testing::TestWithParam<WithinOnePicture> {};

// Overlapping copies read every source pixel before it is overwritten.
TEST_P(CopyWithinOnePicture, ReadsTheOriginalPixels) {
  const WithinOnePicture& c = GetParam();
  auto picture = MakePicture(Image::Rows({"ABCDE"}));
  // Source and destination are the same canvas, so a pixel written early may be one that is still
  // to be read.
  picture->Canvas().CopyRect(c.to, picture->Canvas(), c.from);
  EXPECT_TRUE(SameImage(Image::Of(*picture), Image::Rows({c.expected})));
}

// Each result differs from a careless copy in place. ShiftRight done left to right would smear to
// "AAAAA", and ShiftLeft done right to left to "EEEEE". Mirror would give "EDCDE" and Stretch
// "AAAAE" from left to right, so choosing a direction by the sign of the shift doesn't cover those
// two.
const WithinOnePicture kWithin[] = {
    {"ShiftRight", Rect(0, 0, 4, 1), Rect(1, 0, 5, 1), "AABCD"},
    {"ShiftLeft", Rect(1, 0, 5, 1), Rect(0, 0, 4, 1), "BCDEE"},
    {"Mirror", Rect(0, 0, 5, 1), Rect(5, 0, 0, 1), "EDCBA"},
    {"Stretch", Rect(0, 0, 2, 1), Rect(0, 0, 4, 1), "AABBE"},
};

INSTANTIATE_TEST_SUITE_P(Copies, CopyWithinOnePicture, ::testing::ValuesIn(kWithin),
                         [](const auto& info) { return info.param.name; });

TEST(DrawOntoItself, OpaqueAndKeyedReadTheOriginalPixels) {
  struct Case {
    bool keyed;
    std::vector<std::string> expected;
  };
  // Drawn one down and one right: the second row must take the original
  // first row, and the third row the original second row, not what the draw
  // has just written there. Keyed, the 'k' at (0, 1) leaves F at (1, 2).
  const std::vector<std::string> original = {"ABk", "kCD", "EFG"};
  // The last column and last row of the drawn copy fall outside. Reading rows already overwritten
  // would end the opaque case with "EkA" instead of "EkC".
  for (const Case& c : {Case{false, {"ABk", "kAB", "EkC"}}, Case{true, {"ABk", "kAB", "EFC"}}}) {
    auto picture = MakePicture(Image::Rows(original));
    // The picture is also the surface, so these settings are made on the one object that plays
    // both parts.
    picture->SetTransparent(c.keyed);
    picture->SetTransparentColor(ColorFromPixel(kKey));
    picture->Canvas().Draw(1, 1, *picture);
    EXPECT_TRUE(SameImage(Image::Of(*picture), Image::Rows(c.expected))) << "keyed " << c.keyed;
  }
}

}  // namespace
}  // namespace harbor::testing
