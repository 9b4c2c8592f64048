/*
 * Tells from a code point's Unicode category, and from a few ranges beside it, whether it attaches
 * to the one before, and walks a text with that test to list the byte offsets of whole characters.
 */
#include "harbor/text/Characters.h"

#include "harbor/text/ShapingLibraries.h"
#include "harbor/text/Utf8.h"

namespace harbor {

bool BelongsWithPrevious(char32_t c) {
  const ShapingLibraries& hb = ShapingLibraries::Get();
  switch (hb.hb_unicode_general_category(hb.hb_unicode_funcs_get_default(), hb_codepoint_t(c))) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      break;
  }
  // The joiner, the emoji modifiers and the tags are not marks by category, so ranges catch them.
  return c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
         (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

std::vector<std::size_t> CharacterStarts(std::string_view utf8) {
  std::vector<std::size_t> starts;
  std::string_view rest = utf8;
  // A joiner holds what follows it as well: of "A", U+200D, "B" only A's offset is listed.
  bool after_joiner = false;
  while (!rest.empty()) {
    const std::size_t at = utf8.size() - rest.size();
    const char32_t c = TakeCodePoint(rest);
    if (!BelongsWithPrevious(c) && !after_joiner) starts.push_back(at);
    after_joiner = c == 0x200D;
  }
  return starts;
}

}  // namespace harbor
