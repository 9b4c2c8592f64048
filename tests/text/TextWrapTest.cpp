#include <gtest/gtest.h>

#include <functional>

#include "harbor/text/Characters.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFallback.h"
#include "harbor/text/TextWrap.h"
#include "harbor/text/Utf8.h"

namespace harbor {
namespace {

// Every character 10 pixels wide, whatever its length in bytes.
int TenPerCharacter(std::string_view text) {
  int characters = 0;
  // Skips UTF-8 continuation bytes, which have the form 10xxxxxx. "Д" is the two bytes 0xD0 0x94,
  // of which only the first counts, so it measures 10.
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return 10 * characters;
}

std::string Repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

struct WrapCase {
  std::string Text;
  int MaxWidth;
  std::vector<std::string> Lines;
};

TEST(WrapText, BreaksAtLineBreaksThenSpacesThenCharacters) {
  // At width 50 a line holds five characters. "verylongword" is too long for one, so it splits
  // into "veryl" and "ongwo", and the remaining "rd" shares its line with "cd". At width 5 not
  // even one character fits, yet each line still takes one.
  const WrapCase cases[] = {
      {"", 50, {}},
      {"abc", 50, {"abc"}},
      {"abcde", 50, {"abcde"}},
      {"abc def", 50, {"abc", "def"}},
      {"ab cd ef", 50, {"ab cd", "ef"}},
      {"abc   def", 50, {"abc", "def"}},
      {"Error.  Code: 2.", 200, {"Error.  Code: 2."}},
      {"  ab", 50, {"  ab"}},
      {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
      {"ab verylongword cd", 50, {"ab", "veryl", "ongwo", "rd cd"}},
      {"abc", 5, {"a", "b", "c"}},
      {"ДДДДДДД", 50, {"ДДДДД", "ДД"}},
      {"ab\r\ncd\nef\rgh", 50, {"ab", "cd", "ef", "gh"}},
      {"a\n\nb", 50, {"a", "", "b"}},
      {"System Error.  Code: 2.\r\nThe system cannot find the file specified",
       150,
       {"System Error.", "Code: 2.", "The system", "cannot find the", "file specified"}},
  };
  for (const WrapCase& c : cases)
    EXPECT_EQ(WrapText(c.Text, c.MaxWidth, TenPerCharacter), c.Lines)
        << '"' << c.Text << "\" in " << c.MaxWidth;
}

TEST(WrapText, LinesOfARealFontFitTheWidth) {
  const auto font = Font::Open("MS Sans Serif", 11);
  const std::string text =
      "Не удается найти указанный файл: /home/user/a/rather/long/path/to/the/sea.bmp and more";
  const auto lines = WrapText(text, 120, *font);
  ASSERT_GT(lines.size(), 2u);
  std::string joined;
  for (const std::string& line : lines) {
    EXPECT_LE(font->TextWidth(line), 120) << line;
    joined += line;
  }
  // Only the spaces at the breaks are gone.
  std::string no_spaces;
  for (char c : text)
    if (c != ' ') no_spaces += c;
  std::string joined_no_spaces;
  for (char c : joined)
    if (c != ' ') joined_no_spaces += c;
  // Catches characters lost, doubled or reordered at a break. Dropping spaces byte by byte is fine
  // here, since no byte of a multi-byte UTF-8 character equals a space.
  EXPECT_EQ(joined_no_spaces, no_spaces);
}

// Where lines break in text of other scripts, wrapped narrow enough to break
// many times: by the Unicode line-breaking rules, a path after its "/",
// never before "。", never before a mark, and a word too long for a line
// cut between whole characters. Every byte of the text stays, in order.
TEST(WrapText, BreaksWhereTheUnicodeRulesAllow) {
  struct Case {
    const char* name;
    std::string text;
    std::string language;
    int width;
    // What each line but the last must end with, if anything.
    std::string ends_with;
    // What no line may start with.
    std::string never_starts;
  };
  const Case cases[] = {
      {"a path breaks after its slashes", "/home/user/\u8239\u306E\u753B\u50CF/pictures/sea.bmp",
       "ja", 60, "/", ""},
      {"nothing breaks before a full stop", "\u3042\u3044\u3046\u3002\u304B\u304D\u304F\u3002"
       "\u3055\u3057\u3059\u3002", "ja", 30, "", "\u3002"},
      {"nor before a closing bracket", "\u3042\u300C\u3044\u3046\u300D\u3048\u304A", "ja", 25,
       "", "\u300D"},
      {"devanagari words", "\u091C\u0939\u093E\u091C\u093C \u0915\u0940 "
       "\u0924\u0938\u094D\u0935\u0940\u0930\u0947\u0902 \u091C\u0939\u093E\u091C\u093C",
       "hi", 30, "", ""},
      {"a word of decomposed letters", Repeated("e\u0301", 15), "", 12, "", ""},
      {"a word of joined emoji", Repeated("\U0001F468\u200D\U0001F469\u200D\U0001F467", 6), "", 12,
       "", "\u200D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontFallback fallback(c.language);
    const auto font = Font::Open("MS Sans Serif", 11, &fallback);
    const std::string& text = c.text;
    const auto lines = WrapText(text, c.width, *font);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      ASSERT_FALSE(line.empty());
      std::string_view rest = line;
      EXPECT_FALSE(BelongsWithPrevious(TakeCodePoint(rest))) << "line " << i << ": " << line;
      if (!c.never_starts.empty()) {
        EXPECT_FALSE(line.starts_with(c.never_starts)) << line;
      }
      if (!c.ends_with.empty() && i + 1 < lines.size()) {
        EXPECT_TRUE(line.ends_with(c.ends_with)) << line;
      }
      joined += line;
    }
    std::string unspaced = text;
    std::erase(unspaced, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, unspaced);
  }
}

}  // namespace
}  // namespace harbor
