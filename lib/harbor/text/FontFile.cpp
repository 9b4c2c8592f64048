#include "harbor/text/FontFile.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string_view>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

struct Substitute {
  std::string_view Described;  // lower case
  std::string_view Installed;
};

constexpr std::array<Substitute, 10> kSubstitutes = {{
    {"ms sans serif", "Liberation Sans"},
    {"ms shell dlg", "Liberation Sans"},
    {"ms shell dlg 2", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"tahoma", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"segoe ui", "Liberation Sans"},
    {"ms serif", "Liberation Serif"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
}};

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool NamesACacheDirectory(FcConfig* config) {
  FcStrList* directories = FcConfigGetCacheDirs(config);
  if (!directories) return false;
  const bool named = FcStrListNext(directories) != nullptr;
  FcStrListDone(directories);
  return named;
}

// Fontconfig's own loader also parses every configuration it merely offers
// (its directory of templates, so that they can be listed), as much work
// again as the enabled ones, which changes no match. So the enabled
// configuration is loaded alone; fontconfig's loader, with its fallbacks
// for a missing or broken configuration, is left for when that fails, and
// says what is missing: the first attempt keeps quiet about it.
FcConfig* LoadConfiguration() {
  FcConfig* config = FcConfigCreate();
  if (config && FcConfigParseAndLoad(config, nullptr, FcFalse) && NamesACacheDirectory(config) &&
      FcConfigBuildFonts(config))
    return config;
  if (config) FcConfigDestroy(config);
  return FcInitLoadConfigAndFonts();
}

Pattern RequestFor(FcConfig* config, const std::string& family) {
  Pattern request(FcPatternCreate());
  if (!request) throw Exception("Out of memory while looking up font \"" + family + "\"");
  FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(request.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(request.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());
  return request;
}

}  // namespace

std::string SubstituteFamily(const std::string& family) {
  const std::string key = LowerAscii(family);
  for (const Substitute& s : kSubstitutes)
    if (s.Described == key) return std::string(s.Installed);
  return family;
}

// A configuration of our own, released with it: the library's shared one
// would live, unreleased, until the process ends.
FontConfiguration::FontConfiguration() : config_(LoadConfiguration()) {
  if (!config_) throw Exception("The font configuration could not be loaded");
}

FontConfiguration::~FontConfiguration() { FcConfigDestroy(config_); }

FontFile FindFontFile(const std::string& family) {
  return FindFontFile(FontConfiguration(), family);
}

FontFile FindFontFile(const FontConfiguration& configuration, const std::string& family) {
  FcConfig* config = configuration.Get();
  const Pattern request = RequestFor(config, SubstituteFamily(family));
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(config, request.get(), &result));
  FcChar8* path = nullptr;
  if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch || !path)
    throw Exception("No font file found for the font \"" + family + "\"");
  int index = 0;
  if (FcPatternGetInteger(match.get(), FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  return {reinterpret_cast<const char*>(path), index};
}

}  // namespace harbor
