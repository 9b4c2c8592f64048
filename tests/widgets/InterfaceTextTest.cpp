// The layer's own words in the user's language, from the catalogues the
// build makes of po/ (SEA_LOCALE_DIR), and the direction of the interface.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "harbor/widgets/InterfaceText.h"

namespace harbor {
namespace {

class InterfaceTextTest : public ::testing::Test {
 protected:
  void SetUp() override { BindMessageCatalogues(SEA_LOCALE_DIR); }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// The locales are those the test set-up makes (tools/setup.sh).
TEST_F(InterfaceTextTest, SaysOkInTheLanguageOfTheLocale) {
  struct Case {
    const char* locale;
    std::string ok;
    bool right_to_left;
  };
  const Case cases[] = {
      {"C", "OK", false},
      {"de_DE.UTF-8", "OK", false},
      {"zh_CN.UTF-8", "\u786E\u5B9A", false},
      {"ja_JP.UTF-8", "OK", false},
      {"he_IL.UTF-8", "\u05D0\u05D9\u05E9\u05D5\u05E8", true},
      {"ar_EG.UTF-8", "\u0645\u0648\u0627\u0641\u0642", true},
      {"hi_IN.UTF-8", "\u0920\u0940\u0915 \u0939\u0948", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ASSERT_NE(std::setlocale(LC_ALL, c.locale), nullptr) << "the locale is not made";
    EXPECT_EQ(OkCaption(), c.ok);
    EXPECT_EQ(InterfaceIsRightToLeft(), c.right_to_left);
  }
}

}  // namespace
}  // namespace harbor
