#pragma once

#include <memory>
#include <string>

struct _FcConfig;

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

// The desktop's font configuration with its fonts, loaded once for what
// asks it: the enabled configuration alone (fontconfig's own loader also
// parses every template it merely offers), or fontconfig's loader with its
// fallbacks where that fails. Throws Exception when neither loads.
class FontConfiguration {
 public:
  FontConfiguration();
  ~FontConfiguration();
  FontConfiguration(const FontConfiguration&) = delete;
  FontConfiguration& operator=(const FontConfiguration&) = delete;

  _FcConfig* Get() const { return config_; }

 private:
  _FcConfig* config_ = nullptr;
};

// The regular face fontconfig matches best to the (substituted) family. A
// family that is not installed gets fontconfig's nearest face rather than a
// failure, as a window with some font beats no window. Throws Exception only
// when fontconfig cannot be loaded or matches no file at all.
FontFile FindFontFile(const std::string& family);
FontFile FindFontFile(const FontConfiguration& configuration, const std::string& family);

}  // namespace harbor
