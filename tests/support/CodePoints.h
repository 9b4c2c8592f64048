#pragma once

#include <string_view>
#include <vector>

#include "harbor/text/Utf8.h"

namespace harbor::testing {

// The code points of a UTF-8 text, as the text library reads them.
inline std::vector<char32_t> CodePoints(std::string_view text) {
  std::vector<char32_t> points;
  while (!text.empty()) points.push_back(TakeCodePoint(text));
  return points;
}

}  // namespace harbor::testing
