/*
 * Decodes one UTF-8 code point: ASCII returns at once; otherwise the lead byte sets length and
 * least value, each continuation byte adds six bits, and a final check picks the code or the
 * replacement.
 */
#include "harbor/text/Utf8.h"

namespace harbor {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  int length = 0;
  char32_t code = 0;
  char32_t least = 0;  // the smallest code point of that length: shorter forms are overlong
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  }
  // Length is still 0 for a stray continuation byte or a lead from 0xF8 up.
  bool well_formed = length > 0 && text.size() >= std::size_t(length);
  for (int i = 1; well_formed && i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[std::size_t(i)]);
    well_formed = IsContinuation(byte);
    code = (code << 6) | (byte & 0x3F);
  }
  well_formed = well_formed && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
  // For E2 82 41 only E2 goes; 82 then fails alone, and 41 survives as A.
  text.remove_prefix(well_formed ? std::size_t(length) : 1);
  return well_formed ? code : kReplacement;
}

}  // namespace harbor
