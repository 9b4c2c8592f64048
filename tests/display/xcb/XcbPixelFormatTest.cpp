// Our pixels as the X server's screen takes them, at each depth it may
// have: the bytes a present writes, and the screens we cannot draw on.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "harbor/display/xcb/XcbPixelFormat.h"

namespace harbor {
namespace {

using Visual = XcbPixelFormat::Visual;

const Visual kDepth24{};
const Visual kDepth16{.Depth = 16, .BitsPerPixel = 16, .RedMask = 0xF800, .GreenMask = 0x07E0,
                      .BlueMask = 0x001F};
const Visual kDepth15{.Depth = 15, .BitsPerPixel = 16, .RedMask = 0x7C00, .GreenMask = 0x03E0,
                      .BlueMask = 0x001F};
const Visual kDepth30{.Depth = 30, .RedMask = 0x3FF00000, .GreenMask = 0x000FFC00,
                      .BlueMask = 0x000003FF};

std::vector<std::uint8_t> Copied(const Visual& visual, const std::vector<Pixel>& row) {
  const XcbPixelFormat format(visual);
  std::vector<std::uint8_t> bytes(row.size() * std::size_t(format.BytesPerPixel()), 0xAA);
  format.CopyRow(bytes.data(), row.data(), int(row.size()));
  return bytes;
}

TEST(XcbPixelFormat, WritesEachDepthsPixelsInTheServersByteOrder) {
  // Full and no intensity stay full and none at every width of a channel;
  // a channel narrower than 8 bits keeps its top bits.
  const std::vector<Pixel> row = {0x00FFFFFF, 0x00000000, 0x00FF0000, 0x0000FF00, 0x00123456};
  Visual msb16 = kDepth16;
  msb16.MostSignificantFirst = true;
  struct Case {
    const char* name;
    Visual visual;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      {"depth 24", kDepth24, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0,
                              0x56, 0x34, 0x12, 0}},
      // 0x123456: red 0x12 >> 3 = 2, green 0x34 >> 2 = 0x0D, blue 0x56 >> 3 = 0x0A.
      {"depth 16", kDepth16, {0xFF, 0xFF, 0, 0, 0x00, 0xF8, 0xE0, 0x07, 0xAA, 0x11}},
      {"depth 16, most significant byte first", msb16,
       {0xFF, 0xFF, 0, 0, 0xF8, 0x00, 0x07, 0xE0, 0x11, 0xAA}},
      // 0x123456: red 2, green 0x34 >> 3 = 6, blue 0x0A.
      {"depth 15", kDepth15, {0xFF, 0x7F, 0, 0, 0x00, 0x7C, 0xE0, 0x03, 0xCA, 0x08}},
      // 0xFF widens to 0x3FF; 0x12 to 0x048, 0x34 to 0x0D0, 0x56 to 0x159.
      {"depth 30", kDepth30, {0xFF, 0xFF, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0x00, 0xFC,
                              0x0F, 0x00, 0x59, 0x41, 0x83, 0x04}},
  };
  for (const Case& c : cases) EXPECT_EQ(Copied(c.visual, row), c.expected) << c.name;
}

TEST(XcbPixelFormat, OnlyTheUsualScreenTakesOurPixelsAsTheyAre) {
  Visual msb24 = kDepth24;
  msb24.MostSignificantFirst = true;
  EXPECT_TRUE(XcbPixelFormat(kDepth24).SameAsOurs());
  EXPECT_FALSE(XcbPixelFormat(msb24).SameAsOurs());
  EXPECT_FALSE(XcbPixelFormat(kDepth30).SameAsOurs());
  EXPECT_FALSE(XcbPixelFormat(kDepth16).SameAsOurs());
}

TEST(XcbPixelFormat, RowsArePaddedAsTheServerPadsThem) {
  const XcbPixelFormat depth16(kDepth16);
  EXPECT_EQ(depth16.RowBytes(1), 4u);
  EXPECT_EQ(depth16.RowBytes(2), 4u);
  EXPECT_EQ(depth16.RowBytes(3), 8u);
  EXPECT_EQ(XcbPixelFormat(kDepth24).RowBytes(3), 12u);
}

TEST(XcbPixelFormat, AScreenWeCannotDrawOnIsNamedByItsDepth) {
  struct Case {
    Visual visual;
    const char* reason;
  };
  const Case cases[] = {
      {{.Depth = 8, .Class = XCB_VISUAL_CLASS_PSEUDO_COLOR, .BitsPerPixel = 8},
       "depth 8 in pseudo-colour"},
      {{.Depth = 8, .Class = XCB_VISUAL_CLASS_STATIC_GRAY, .BitsPerPixel = 8},
       "depth 8 in static grey"},
      {{.Depth = 24, .BitsPerPixel = 24}, "depth 24 in 24-bit pixels"},
  };
  for (const Case& c : cases) {
    try {
      XcbPixelFormat format(c.visual);
      ADD_FAILURE() << c.reason << " was taken";
    } catch (const XcbPixelFormat::Unsupported& unsupported) {
      EXPECT_EQ(unsupported.Reason, c.reason);
    }
  }
}

}  // namespace
}  // namespace harbor
