#pragma once

#include <string>

namespace harbor {

// The language the user reads the program's messages in, as fontconfig,
// HarfBuzz and libunibreak name languages: from the locale of messages the
// program has taken (setlocale), "ja" for ja_JP.UTF-8, "zh-tw" for zh_TW,
// "sr" for sr_RS@latin; empty for the C and POSIX locales.
std::string MessagesLanguage();

// The same for a locale's name.
std::string LanguageOfLocale(const std::string& locale);

}  // namespace harbor
