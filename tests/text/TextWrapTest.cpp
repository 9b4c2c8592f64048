/*
 * Checks how text is broken into lines of a given width, first with a made-up measure that makes
 * every break predictable, then with a real font. WrapText takes either a measuring function or a
 * font, and both forms are covered.
 */
#include <gtest/gtest.h>

#include "harbor/text/Font.h"
#include "harbor/text/TextWrap.h"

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

}  // namespace
}  // namespace harbor
