#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace harbor {

class Font;

using TextMeasure = std::function<int(std::string_view utf8)>;

// Breaks UTF-8 text into lines no wider than max_width as measured: first at
// its line breaks (CR LF, LF or CR), then at spaces, filling each line with
// as many words as fit. The spaces a line is broken at are dropped; a word
// wider than max_width on its own is broken between characters, keeping at
// least one character per line. Empty text gives no lines; an empty line
// between breaks stays an empty line.
std::vector<std::string> WrapText(std::string_view utf8, int max_width, const TextMeasure& width);
std::vector<std::string> WrapText(std::string_view utf8, int max_width, const Font& font);

}  // namespace harbor
