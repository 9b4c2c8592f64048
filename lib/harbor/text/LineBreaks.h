#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace harbor {

// Where a line of a paragraph may end, by the Unicode line-breaking rules
// (UAX #14, through libunibreak) for the language given ("ja", "zh", or
// empty): the byte offsets, in order, after which a break is allowed. A
// path breaks after its "/"; nothing breaks before "。" or a closing
// bracket, nor between a character and its marks. The end of the text is
// not among them.
std::vector<std::size_t> LineBreakOpportunities(std::string_view utf8,
                                                const std::string& language);

}  // namespace harbor
