#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace harbor {

// Whether a character belongs with the one before it, so that neither a
// face, nor a line, nor a cut parts them: a mark, a joiner, a variation
// selector, an emoji modifier or tag.
bool BelongsWithPrevious(char32_t c);

// Where the characters of a UTF-8 text start, leaving out those that belong
// with the one before them, and those after a joiner: the places a text may
// be cut without parting a character from its marks.
std::vector<std::size_t> CharacterStarts(std::string_view utf8);

}  // namespace harbor
