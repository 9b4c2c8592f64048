#pragma once

#include <string_view>

namespace harbor {

// The code point text starts with, taken off text. A byte that starts no
// well-formed UTF-8 sequence (a stray continuation byte, an overlong or
// surrogate form, a sequence cut short) gives U+FFFD and takes that byte
// alone, so that a broken text still shows, one replacement per bad byte.
// text must not be empty.
char32_t TakeCodePoint(std::string_view& text);

}  // namespace harbor
