/*
 * Checks the conversion of a described font height and a display resolution into a pixel size, and
 * the error for a resolution of zero or less.
 */
#include <gtest/gtest.h>

#include "harbor/core/Exceptions.h"
#include "harbor/text/FontSize.h"

namespace harbor {
namespace {

struct SizeCase {
  int Described;
  int PixelsPerInch;
  int Expected;
};

TEST(FontPixelSize, ScalesDescribedHeightsToTheDisplay) {
  // Negative heights scale by ppi / 96 and round to nearest: 11 * 120 / 96 = 13.75 gives 14, and
  // 11 * 72 / 96 = 8.25 gives 8. Height 0 gives the same sizes as -11.
  const SizeCase cases[] = {
      {-11, 96, 11}, {-11, 120, 14}, {-11, 144, 17},  // 16.5 rounds up
      {-11, 72, 8},  {-8, 96, 8},    {-1, 48, 1},     // 0.5 rounds up
      {13, 96, 11},  {13, 120, 14},  {16, 96, 14},    // cell heights fit the cell
      {1, 96, 1},    {0, 96, 11},    {0, 120, 14},
  };
  for (const SizeCase& c : cases)
    EXPECT_EQ(FontPixelSize(c.Described, c.PixelsPerInch), c.Expected)
        << "height " << c.Described << " at " << c.PixelsPerInch << " ppi";
}

TEST(FontPixelSize, RefusesANonPositiveResolution) {
  for (int ppi : {0, -96}) {
    try {
      FontPixelSize(-11, ppi);
      ADD_FAILURE() << "no exception at " << ppi;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Invalid pixels per inch: " + std::to_string(ppi));
    }
  }
}

}  // namespace
}  // namespace harbor
