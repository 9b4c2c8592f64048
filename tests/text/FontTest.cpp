/*
 * Checks the way from a described font name to a usable font: the family that replaces it, the
 * file found for it, and the measurements of the opened face. The expected heights and the file
 * name belong to Liberation Sans, so these tests need that family installed. Failures are checked
 * by the start of their message.
 */
#include <gtest/gtest.h>

#include "harbor/core/Exceptions.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFile.h"
#include "support/EnvironmentSet.h"

namespace harbor {
namespace {

TEST(SubstituteFamily, MapsClassicFacesToInstalledOnes) {
  // The lower-case entry shows that case doesn't matter. The last two show that a name is matched
  // whole and comes back unchanged if it has no substitute: a trailing Bold is enough to prevent
  // the mapping.
  const std::pair<std::string, std::string> cases[] = {
      {"MS Sans Serif", "Liberation Sans"},    {"ms shell dlg", "Liberation Sans"},
      {"MS Shell Dlg 2", "Liberation Sans"},   {"Tahoma", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
      {"DejaVu Sans", "DejaVu Sans"},          {"MS Sans Serif Bold", "MS Sans Serif Bold"},
  };
  for (const auto& [described, installed] : cases)
    EXPECT_EQ(SubstituteFamily(described), installed) << described;
}

TEST(Font, WindowFontMeasuresLikeTheDescribedTextHeight) {
  // Window descriptions expect a text height of 13 at 96 pixels per inch;
  // a display at 120 gives 16, which is what scales the controls.
  const std::pair<int, int> cases[] = {{11, 13}, {14, 16}};
  for (const auto& [pixel_size, height] : cases) {
    const auto font = Font::Open("MS Sans Serif", pixel_size);
    EXPECT_NE(font->FilePath().find("LiberationSans-Regular"), std::string::npos)
        << font->FilePath();
    EXPECT_EQ(font->TextHeight("0"), height) << pixel_size << " px";
    // Empty text still has the height of a line, though its width is 0.
    EXPECT_EQ(font->TextHeight(""), height) << pixel_size << " px";
    EXPECT_GE(font->LineHeight(), height) << pixel_size << " px";
  }
}

TEST(Font, WidthGrowsWithTheText) {
  const auto font = Font::Open("MS Sans Serif", 11);
  EXPECT_EQ(font->TextWidth(""), 0);
  const int one = font->TextWidth("0");
  EXPECT_GT(one, 0);
  EXPECT_EQ(font->TextWidth("0000"), 4 * one);  // digits share one advance
  // The shorter text is the beginning of the longer one, so the added characters alone must make
  // the difference.
  EXPECT_GT(font->TextWidth("Движение судна"), font->TextWidth("Движение"));
}

TEST(Font, AnUnknownFamilyFallsBackToSomeFace) {
  const auto font = Font::Open("No Such Family At All", 11);
  EXPECT_FALSE(font->FilePath().empty());
  EXPECT_GT(font->TextHeight("0"), 0);
  EXPECT_GT(font->TextWidth("0"), 0);
}

// Without a configuration file fontconfig still knows where the system's
// fonts are: a desktop with a broken font setup gets a font, not a failure.
TEST(FindFontFile, FindsAFaceWithoutTheDesktopsFontConfiguration) {
  // Must be set before the search below, and stays in force to the end of the test, when its
  // destructor puts the old value back.
  const testing::EnvironmentSet missing("FONTCONFIG_FILE", "/nonexistent/fonts.conf");
  const FontFile found = FindFontFile("MS Sans Serif");
  EXPECT_FALSE(found.Path.empty());
  EXPECT_GT(Font::Open("MS Sans Serif", 11)->TextHeight("0"), 0);
}

TEST(Font, FontsOpenAndCloseIndependently) {
  auto first = Font::Open("MS Sans Serif", 11);
  const auto second = Font::Open("MS Sans Serif", 14);
  // Closing one font must not disturb another of the same family: the second still measures 16,
  // and the first opens again at its own 13.
  first.reset();
  EXPECT_EQ(second->TextHeight("0"), 16);
  first = Font::Open("MS Sans Serif", 11);
  EXPECT_EQ(first->TextHeight("0"), 13);
}

void ExpectFailure(const std::function<void()>& open, const std::string& message) {
  try {
    open();
    ADD_FAILURE() << "no exception, expected: " << message;
  } catch (const Exception& e) {
    // Compares only the beginning, so a message may end in a reason that differs between systems,
    // as after the colon in the last case below. An exception of another type isn't caught here
    // and fails the test through GoogleTest.
    EXPECT_EQ(e.Message().substr(0, message.size()), message);
  }
}

TEST(Font, ReportsWhatCannotBeOpened) {
  ExpectFailure([] { Font::Open("MS Sans Serif", 0); }, "Invalid font size: 0");
  // One above the limit; the expected text fixes kMaxPixelSize at 2048.
  ExpectFailure([] { Font::Open("MS Sans Serif", Font::kMaxPixelSize + 1); },
                "Invalid font size: 2049");
  ExpectFailure(
      [] {
        Font::OpenFile({"/nonexistent/font.ttf", 0}, 11);
      },
      "The font file \"/nonexistent/font.ttf\" could not be opened: ");
}

}  // namespace
}  // namespace harbor
