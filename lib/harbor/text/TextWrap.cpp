#include "harbor/text/TextWrap.h"

#include "harbor/text/Font.h"

namespace harbor {

namespace {

// Splits at CR LF, LF and CR.
std::vector<std::string_view> Paragraphs(std::string_view text) {
  std::vector<std::string_view> paragraphs;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    paragraphs.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  paragraphs.push_back(text.substr(start));
  return paragraphs;
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t NextCharacter(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && IsContinuationByte(text[at])) ++at;
  return at;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The end of the word starting at or after from: the next space or the end.
std::size_t WordEnd(std::string_view text, std::size_t from) {
  const std::size_t space = text.find(' ', SkipSpaces(text, from));
  return space == std::string_view::npos ? text.size() : space;
}

// The longest run of whole words from the start of text that fits, or 0.
std::size_t FittingWords(std::string_view text, int max_width, const TextMeasure& width) {
  std::size_t fits = 0;
  for (std::size_t end = WordEnd(text, 0); end > fits; end = WordEnd(text, end)) {
    if (width(text.substr(0, end)) > max_width) break;
    fits = end;
  }
  return fits;
}

// The longest run of characters from the start of text that fits, at least
// one character.
std::size_t FittingCharacters(std::string_view text, int max_width, const TextMeasure& width) {
  std::size_t fits = NextCharacter(text, 0);
  for (std::size_t end = NextCharacter(text, fits); end <= text.size() && end > fits;
       end = NextCharacter(text, end)) {
    if (width(text.substr(0, end)) > max_width) break;
    fits = end;
  }
  return fits;
}

void WrapParagraph(std::string_view text, int max_width, const TextMeasure& width,
                   std::vector<std::string>& lines) {
  if (text.empty()) {
    lines.emplace_back();
    return;
  }
  std::size_t start = 0;
  while (start < text.size()) {
    const std::string_view rest = text.substr(start);
    std::size_t length = FittingWords(rest, max_width, width);
    if (length == 0) length = FittingCharacters(rest, max_width, width);
    lines.emplace_back(rest.substr(0, length));
    start = SkipSpaces(text, start + length);
  }
}

}  // namespace

std::vector<std::string> WrapText(std::string_view utf8, int max_width, const TextMeasure& width) {
  std::vector<std::string> lines;
  if (utf8.empty()) return lines;
  for (std::string_view paragraph : Paragraphs(utf8))
    WrapParagraph(paragraph, max_width, width, lines);
  return lines;
}

std::vector<std::string> WrapText(std::string_view utf8, int max_width, const Font& font) {
  return WrapText(utf8, max_width, [&font](std::string_view text) { return font.TextWidth(text); });
}

}  // namespace harbor
