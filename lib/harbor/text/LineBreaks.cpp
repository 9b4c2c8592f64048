/*
 * Has libunibreak mark each byte of the text, then turns the marks that allow or demand a break
 * into byte offsets.
 */
#include "harbor/text/LineBreaks.h"

#include "harbor/text/ShapingLibraries.h"

namespace harbor {

std::vector<std::size_t> LineBreakOpportunities(std::string_view utf8,
                                                const std::string& language) {
  std::vector<std::size_t> opportunities;
  if (utf8.empty()) return opportunities;
  std::vector<char> actions(utf8.size());
  ShapingLibraries::Get().set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(utf8.data()), utf8.size(),
                      language.empty() ? nullptr : language.c_str(), actions.data());
  // The last byte is left out because its mark is the text's end. A mark on byte 4 gives offset 5,
  // where the next line starts.
  for (std::size_t i = 0; i + 1 < utf8.size(); ++i)
    if (actions[i] == LINEBREAK_ALLOWBREAK || actions[i] == LINEBREAK_MUSTBREAK)
      opportunities.push_back(i + 1);
  return opportunities;
}

}  // namespace harbor
