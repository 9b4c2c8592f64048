// Text laid out as desktop toolkits lay it out: the face each character is
// drawn in, the shapes only shaping reaches, the order of mixed directions.
// The faces come from the fonts the test set-up installs (tools/setup.sh):
// Liberation for the window font, DejaVu for Arabic and Hebrew, Droid Sans
// Fallback for CJK (or Noto Sans CJK, which fontconfig prefers where a
// desktop has it too), Lohit for Devanagari, Noto Color Emoji.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFallback.h"
#include "harbor/text/ShapedText.h"
#include "harbor/text/Utf8.h"
#include "support/CodePoints.h"

namespace harbor {
namespace {

using testing::CodePoints;

std::string Family(const FT_FaceRec_* face) { return face->family_name; }

struct Script {
  const char* name;
  std::string text;
  std::string language;
  std::vector<std::string> families;  // one of which every glyph's face is
};

void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }

class EachScript : public ::testing::TestWithParam<Script> {};

// No glyph is the box (glyph 0) where an installed font has the character,
// and each run is drawn in the face the fallback list gives it; what the
// window's font has stays in it.
TEST_P(EachScript, IsDrawnInAFaceThatHasItsCharacters) {
  const Script& s = GetParam();
  FontFallback fallback(s.language);
  const auto font = Font::Open("MS Sans Serif", 11, &fallback);
  const ShapedText shaped(*font, s.text);
  ASSERT_FALSE(shaped.Glyphs().empty());
  for (const ShapedText::Glyph& glyph : shaped.Glyphs()) {
    EXPECT_NE(glyph.Index, 0u) << "a box at byte " << glyph.Cluster;
    EXPECT_THAT(s.families, ::testing::Contains(Family(glyph.Face))) << "at byte " << glyph.Cluster;
  }
  EXPECT_GT(shaped.Width(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Text, EachScript,
    ::testing::Values(Script{"latin", "Cannot open file", "", {"Liberation Sans"}},
                      Script{"cyrillic", "Движение судна", "ru", {"Liberation Sans"}},
                      Script{"japanese", "船の画像", "ja", {"Droid Sans Fallback", "Noto Sans CJK JP"}},
                      Script{"chinese", "没有那个文件或目录", "zh-cn",
                             {"Droid Sans Fallback", "Noto Sans CJK SC"}},
                      Script{"arabic", "صور السفينة", "ar", {"DejaVu Sans"}},
                      Script{"hebrew", "תמונות", "he", {"DejaVu Sans"}},
                      Script{"devanagari", "जहाज़ की तस्वीरें", "hi", {"Lohit Devanagari"}},
                      Script{"emoji", "🚢", "", {"Noto Color Emoji"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a fallback, or where no installed font has a character (one of
// the last plane's, for private use), it shows as the window font's box;
// the text around it is laid out all the same.
TEST(ShapedText, ACharacterNoFontHasIsTheWindowFontsBox) {
  FontFallback fallback("");
  const auto with_fallback = Font::Open("MS Sans Serif", 11, &fallback);
  const auto without = Font::Open("MS Sans Serif", 11);
  const std::pair<const Font*, std::string> cases[] = {{without.get(), "a\u8239b"},
                                                       {with_fallback.get(), "a\U0010FFFDb"}};
  for (const auto& [font, text] : cases) {
    const ShapedText shaped(*font, text);
    ASSERT_EQ(shaped.Glyphs().size(), 3u) << text;
    EXPECT_NE(shaped.Glyphs()[0].Index, 0u);
    EXPECT_EQ(shaped.Glyphs()[1].Index, 0u);
    EXPECT_EQ(Family(shaped.Glyphs()[1].Face), "Liberation Sans");
    EXPECT_NE(shaped.Glyphs()[2].Index, 0u);
  }
}

// Shapes that only shaping reaches: the joined forms of Arabic letters and
// the conjuncts of Devanagari are glyphs of their own, not the glyphs the
// face maps the characters to.
TEST(ShapedText, ShapingReachesJoinedFormsAndConjuncts) {
  struct Case {
    const char* name;
    std::string text;
    std::string language;
    std::size_t most_glyphs;
  };
  const Case cases[] = {
      {"beh beh beh: initial, medial and final forms", "ببب", "ar", 3},
      {"ksha: one conjunct of three characters", "क्ष", "hi", 2},
      {"tra: a conjunct", "त्र", "hi", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontFallback fallback(c.language);
    const auto font = Font::Open("MS Sans Serif", 11, &fallback);
    const ShapedText shaped(*font, c.text);
    ASSERT_FALSE(shaped.Glyphs().empty());
    EXPECT_LE(shaped.Glyphs().size(), c.most_glyphs);
    std::vector<unsigned> nominal;
    for (char32_t point : CodePoints(c.text))
      nominal.push_back(FT_Get_Char_Index(shaped.Glyphs()[0].Face, FT_ULong(point)));
    for (const ShapedText::Glyph& glyph : shaped.Glyphs())
      EXPECT_EQ(std::find(nominal.begin(), nominal.end(), glyph.Index), nominal.end())
          << "glyph " << glyph.Index << " is a character's own";
  }
}

// The Unicode bidirectional algorithm: a right-to-left run inside a
// left-to-right paragraph is reversed in place, and a paragraph that starts
// right to left runs from the right. Read as the bytes each glyph's
// cluster starts at, left to right on the screen.
TEST(ShapedText, MixedDirectionsAreOrderedAsTheBidirectionalAlgorithmSays) {
  struct Case {
    const char* name;
    std::string text;
    TextDirection direction;
    std::vector<std::size_t> clusters;
  };
  const Case cases[] = {
      // "ab ", then שלום (bytes 3, 5, 7, 9) from its end, then " cd".
      {"hebrew inside english", "ab \u05E9\u05DC\u05D5\u05DD cd", TextDirection::Auto,
       {0, 1, 2, 9, 7, 5, 3, 11, 12, 13}},
      // The paragraph takes its first strong character's direction: "cd"
      // keeps its order, at the left.
      {"english inside hebrew", "\u05E9\u05DC \u05D5\u05DD cd", TextDirection::Auto,
       {10, 11, 9, 7, 5, 4, 2, 0}},
      // The "/" between two Hebrew folders takes their direction.
      {"a path of hebrew folders", "/a/\u05D0\u05D1/\u05D2/b", TextDirection::Auto,
       {0, 1, 2, 8, 7, 5, 3, 10, 11}},
      {"given right to left", "ab", TextDirection::RightToLeft, {0, 1}},
  };
  FontFallback fallback("");
  const auto font = Font::Open("MS Sans Serif", 11, &fallback);
  for (const Case& c : cases) {
    const ShapedText shaped(*font, c.text, c.direction);
    std::vector<std::size_t> clusters;
    for (const ShapedText::Glyph& glyph : shaped.Glyphs()) clusters.push_back(glyph.Cluster);
    EXPECT_EQ(clusters, c.clusters) << c.name;
  }
}

// The font's own tables: a kerning pair sits closer than its letters do
// apart.
TEST(ShapedText, KerningComesFromTheFontsTables) {
  const auto font = Font::Open("MS Sans Serif", 48);
  EXPECT_LT(font->TextWidth("AV"), font->TextWidth("A") + font->TextWidth("V"));
}

// A colour emoji font's pictures are drawn in their colours, scaled to the
// line: no taller than the line box.
TEST(ShapedText, AColourEmojiIsDrawnInColourAtTheLinesSize) {
  FontFallback fallback("");
  const auto font = Font::Open("MS Sans Serif", 11, &fallback);
  const ShapedText shaped(*font, "\U0001F6A2");
  ASSERT_EQ(shaped.Glyphs().size(), 1u);
  EXPECT_LT(shaped.Glyphs()[0].Scale, 1.0);
  TBitmap picture;
  picture.SetSize(40, 30);
  shaped.Draw(picture, 5, 5, clBlack, picture.BoundsRect());
  int coloured = 0;
  TRect ink;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Pixel p = picture.ScanLine(y)[x];
      if (p == kWhitePixel) continue;
      ink = ink.Union(Bounds(x, y, 1, 1));
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (std::max({r, g, b}) - std::min({r, g, b}) > 60) ++coloured;
    }
  EXPECT_GT(coloured, 10) << "no colours: drawn as a shape in the text's colour";
  EXPECT_LE(ink.Height(), shaped.Height());
  EXPECT_LE(ink.Width(), shaped.Width() + 1);
}

// Latin text its font has needs no list of fonts: nothing is asked of
// fontconfig until a character is missing.
TEST(ShapedText, TextTheFontHasAsksNothingOfTheFallback) {
  FontFallback fallback("ja");
  const auto font = Font::Open("MS Sans Serif", 11, &fallback);
  (void)ShapedText(*font, "Cannot open file \"/home/sea.bmp\". No such file or directory.");
  EXPECT_FALSE(fallback.Sorted());
  (void)ShapedText(*font, "船");
  EXPECT_TRUE(fallback.Sorted());
}

}  // namespace
}  // namespace harbor
