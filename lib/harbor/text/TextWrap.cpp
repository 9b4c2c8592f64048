#include "harbor/text/TextWrap.h"

#include <algorithm>
#include <cstdint>

#include "harbor/text/Characters.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFallback.h"
#include "harbor/text/LineBreaks.h"
#include "harbor/text/ShapedText.h"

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

// The width of the part [begin, end) of a paragraph shown as a line.
using RangeWidth = std::function<int(std::size_t begin, std::size_t end)>;

// A line ends before the spaces it is broken at.
std::size_t WithoutTrailingSpaces(std::string_view text, std::size_t begin, std::size_t end) {
  while (end > begin && text[end - 1] == ' ') --end;
  return end;
}

// The furthest place of places after begin, up to the paragraph's end,
// whose line fits; none where not even the first does.
std::size_t FurthestFitting(std::string_view text, std::size_t begin,
                            const std::vector<std::size_t>& places, int max_width,
                            const RangeWidth& width) {
  std::size_t fits = 0;
  for (std::size_t place : places) {
    if (place <= begin) continue;
    if (width(begin, WithoutTrailingSpaces(text, begin, place)) > max_width) break;
    fits = place;
  }
  return fits;
}

void WrapParagraph(std::string_view text, int max_width, const RangeWidth& width,
                   const std::string& language, const std::vector<std::size_t>& clusters,
                   std::vector<std::string>& lines) {
  if (text.empty()) {
    lines.emplace_back();
    return;
  }
  std::vector<std::size_t> breaks = LineBreakOpportunities(text, language);
  breaks.push_back(text.size());
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = FurthestFitting(text, begin, breaks, max_width, width);
    if (end == 0) {
      // Too wide on its own: as many whole characters as fit, at least one.
      std::vector<std::size_t> cuts = clusters;
      cuts.push_back(text.size());
      end = FurthestFitting(text, begin, cuts, max_width, width);
      if (end == 0) end = *std::upper_bound(cuts.begin(), cuts.end(), begin);
    }
    lines.emplace_back(text.substr(begin, WithoutTrailingSpaces(text, begin, end) - begin));
    begin = end;
    while (begin < text.size() && text[begin] == ' ') ++begin;
  }
}

}  // namespace

std::vector<std::string> WrapText(std::string_view utf8, int max_width, const TextMeasure& width,
                                  const std::string& language) {
  std::vector<std::string> lines;
  if (utf8.empty()) return lines;
  for (std::string_view paragraph : Paragraphs(utf8)) {
    const RangeWidth range = [&](std::size_t begin, std::size_t end) {
      return width(paragraph.substr(begin, end - begin));
    };
    WrapParagraph(paragraph, max_width, range, language, CharacterStarts(paragraph), lines);
  }
  return lines;
}

// The paragraph is shaped once; a line's width is the sum of its clusters'
// advances, as it would be shaped alone but for what joins across its ends.
std::vector<std::string> WrapText(std::string_view utf8, int max_width, const Font& font) {
  std::vector<std::string> lines;
  if (utf8.empty()) return lines;
  const std::string language = font.Fallback() ? font.Fallback()->Language() : std::string();
  for (std::string_view paragraph : Paragraphs(utf8)) {
    const ShapedText shaped(font, paragraph);
    std::vector<std::int64_t> sums{0};
    for (std::int64_t advance : shaped.AdvanceAtBytes()) sums.push_back(sums.back() + advance);
    const RangeWidth range = [&](std::size_t begin, std::size_t end) {
      return int((sums[end] - sums[begin] + 63) / 64);
    };
    std::vector<std::size_t> clusters = shaped.ClusterStarts();
    std::vector<std::size_t> characters = CharacterStarts(paragraph);
    // A cut must be both: between clusters, and not before a mark.
    std::vector<std::size_t> cuts;
    std::set_intersection(clusters.begin(), clusters.end(), characters.begin(), characters.end(),
                          std::back_inserter(cuts));
    WrapParagraph(paragraph, max_width, range, language, cuts, lines);
  }
  return lines;
}

}  // namespace harbor
