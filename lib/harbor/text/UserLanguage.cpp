#include "harbor/text/UserLanguage.h"

#include <clocale>

#include <algorithm>
#include <cctype>

namespace harbor {

namespace {

// Where a language's territory changes its script or forms as fonts
// tell them: Chinese as written in China or in Taiwan and Hong Kong,
// Portuguese of Brazil.
bool TerritoryCounts(const std::string& language) {
  return language == "zh" || language == "pt";
}

}  // namespace

std::string LanguageOfLocale(const std::string& locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  const std::size_t underscore = name.find('_');
  std::string language = name.substr(0, underscore);
  if (underscore != std::string::npos && TerritoryCounts(language))
    language.append("-").append(name, underscore + 1);
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return language;
}

std::string MessagesLanguage() {
  const char* locale = std::setlocale(LC_MESSAGES, nullptr);
  return LanguageOfLocale(locale ? locale : "");
}

}  // namespace harbor
