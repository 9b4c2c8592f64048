// Where the rows are taken from, and what a picture holds where its file
// gives no rows: files cut short, gaps before the rows, data after them.

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <vector>

#include "Samples.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/graphics/Bitmap.h"
#include "support/BmpWriter.h"
#include "support/PixelMatch.h"

namespace harbor::testing {
namespace {

constexpr int kWidth = 13;  // wide enough for the vector loops
constexpr int kHeight = 4;
constexpr std::size_t kStride = 40;    // 13 × 3 bytes, padded to 4
constexpr std::size_t kRowBytes = 39;  // without the padding

std::vector<std::uint32_t> Colors() { return HashValues(kWidth * kHeight, 7, 0x00FFFFFF); }

struct CutCase {
  const char* name;
  BmpRows order;
  std::size_t pixel_bytes_kept;
  int rows_present;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutShort : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutShort, KeepsTheWholeRowsPresentAndLeavesTheRestWhite) {
  const CutCase& c = GetParam();
  const auto colors = Colors();
  BmpLayout layout;
  layout.width = kWidth;
  layout.height = c.order == BmpRows::TopDown ? -kHeight : kHeight;
  layout.pixels = PackRows(24, kWidth, colors, c.order);
  layout.pixels.resize(c.pixel_bytes_kept);

  // Stored rows come first in the file: the bottom rows of a bottom-up
  // picture, the top rows of a top-down one.
  std::vector<Pixel> expected(colors.size(), kWhitePixel);
  for (int stored = 0; stored < c.rows_present; ++stored) {
    const int y = c.order == BmpRows::TopDown ? stored : kHeight - 1 - stored;
    for (int x = 0; x < kWidth; ++x) expected[std::size_t(y * kWidth + x)] = colors[std::size_t(y * kWidth + x)];
  }

  TBitmap picture;
  LoadFromBytes(picture, BuildBmp(layout));
  EXPECT_TRUE(HasPixels(picture, kWidth, kHeight, expected));
}

INSTANTIATE_TEST_SUITE_P(
    Bmp, CutShort,
    ::testing::Values(CutCase{"no_rows", BmpRows::BottomUp, 0, 0},
                      CutCase{"part_of_a_row", BmpRows::BottomUp, kRowBytes - 1, 0},
                      CutCase{"row_without_padding", BmpRows::BottomUp, kRowBytes, 1},
                      CutCase{"two_rows_and_a_bit", BmpRows::BottomUp, 2 * kStride + 7, 2},
                      CutCase{"last_row_without_padding", BmpRows::BottomUp, 3 * kStride + kRowBytes, 4},
                      CutCase{"top_down_two_rows", BmpRows::TopDown, 2 * kStride, 2},
                      CutCase{"top_down_three_rows_and_a_bit", BmpRows::TopDown, 3 * kStride + 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct OffsetCase {
  const char* name;
  std::optional<std::uint32_t> offset;  // unset: right after the tables
  // Written over the field afterwards, so that it can point past the end.
  std::optional<std::uint32_t> patched_offset;
  bool rows_found;
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class PixelOffset : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(PixelOffset, TellsWhereTheRowsBegin) {
  const OffsetCase& c = GetParam();
  const auto colors = Colors();
  BmpLayout layout;
  layout.width = kWidth;
  layout.height = kHeight;
  layout.colors_used = 2;
  layout.color_table = {0x111111, 0x222222};
  layout.pixels = PackRows(24, kWidth, colors);
  layout.pixel_offset = c.offset;
  auto bytes = BuildBmp(layout);
  if (c.patched_offset)
    for (int i = 0; i < 4; ++i) bytes[std::size_t(10 + i)] = std::uint8_t(*c.patched_offset >> (8 * i));

  TBitmap picture;
  LoadFromBytes(picture, bytes);
  const std::vector<Pixel> white(colors.size(), kWhitePixel);
  EXPECT_TRUE(HasPixels(picture, kWidth, kHeight, c.rows_found ? colors : white));
}

// The tables end at 14 + 40 + 2 × 4 = 62.
INSTANTIATE_TEST_SUITE_P(
    Bmp, PixelOffset,
    ::testing::Values(OffsetCase{"right_after_tables", std::nullopt, std::nullopt, true},
                      OffsetCase{"after_a_gap", 62 + 37, std::nullopt, true},
                      OffsetCase{"zero_means_after_tables", 0, std::nullopt, true},
                      OffsetCase{"into_the_tables_means_after_them", 58, std::nullopt, true},
                      OffsetCase{"past_the_end_gives_no_rows", std::nullopt, 5000, false},
                      OffsetCase{"less_than_a_row_left", std::nullopt, 62 + 3 * kStride + 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpTrailingData, IsIgnored) {
  const auto colors = Colors();
  auto bytes = Bmp24(kWidth, kHeight, colors);
  bytes.insert(bytes.end(), 1000, 0x5A);
  TBitmap picture;
  LoadFromBytes(picture, bytes);
  EXPECT_TRUE(HasPixels(picture, kWidth, kHeight, colors));
}

}  // namespace
}  // namespace harbor::testing
