#pragma once

#include <string>

namespace harbor {

// Where a font's outlines are: a file and the face's index inside it (font
// collections hold several faces).
struct FontFile {
  std::string Path;
  int Index = 0;
};

// The family installed here that stands in for a family named in a window
// description: the classic Windows user-interface faces map to the
// metric-compatible Liberation families; any other name passes unchanged.
std::string SubstituteFamily(const std::string& family);

// The regular face fontconfig matches best to the (substituted) family. A
// family that is not installed gets fontconfig's nearest face rather than a
// failure, as a window with some font beats no window. Throws Exception only
// when fontconfig cannot be loaded or matches no file at all.
FontFile FindFontFile(const std::string& family);

}  // namespace harbor
