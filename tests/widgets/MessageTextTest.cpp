/*
 * Checks the full stop that MessageBoxText appends, from a table of messages and the texts shown
 * for them.
 */
#include <gtest/gtest.h>

#include "harbor/widgets/MessageText.h"

namespace harbor {
namespace {

// The cases turn on the last byte: above 46, the code of '.', a full stop is added. The last byte
// of é is 0xA9, so it must count as 169; read as a signed char it would be -87 and get none.
TEST(MessageBoxText, AddsAFullStopAfterCharactersAboveIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"Bitmap image is not valid", "Bitmap image is not valid."},
      {"Stream read error.", "Stream read error."},
      {"Code: 2", "Code: 2."},                   // '2' is 50
      {"ends in zero 0", "ends in zero 0."},     // '0' is 48
      {"Out of memory!", "Out of memory!"},      // '!' is 33
      {"(see above)", "(see above)"},            // ')' is 41
      {"a slash /", "a slash /."},               // '/' is 47, just above
      {"a hyphen -", "a hyphen -"},              // '-' is 45, just below
      {"ends in a space ", "ends in a space "},  // 32
      {"two lines\r\n", "two lines\r\n"},        // LF is 10
      {"Не удается найти указанный файл", "Не удается найти указанный файл."},
      {"ends in é", "ends in é."},
      {".", "."},
      {"x", "x."},
  };
  for (const auto& [message, shown] : cases)
    EXPECT_EQ(MessageBoxText(message), shown) << '"' << message << '"';
}

}  // namespace
}  // namespace harbor
