#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace harbor {

class Font;

using TextMeasure = std::function<int(std::string_view utf8)>;

// Breaks UTF-8 text into lines no wider than max_width as measured: first at
// its line breaks (CR LF, LF or CR), then where the Unicode line-breaking
// rules allow (LineBreaks.h), filling each line with as much as fits. The
// spaces a line is broken at are dropped; a part wider than max_width on
// its own is broken between its characters, never between a character and
// its marks, keeping at least one per line. Empty text gives no lines; an
// empty line between breaks stays an empty line.
std::vector<std::string> WrapText(std::string_view utf8, int max_width, const TextMeasure& width,
                                  const std::string& language = {});
// The same with the font's own layout, each paragraph shaped once; its
// language that of the font's fallback, where it has one.
std::vector<std::string> WrapText(std::string_view utf8, int max_width, const Font& font);

}  // namespace harbor
