// Every uncompressed and bit-field format, decoded whole and compared with
// pictures worked out here from the values written.

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <optional>
#include <vector>

#include "Samples.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/graphics/Bitmap.h"
#include "support/BmpWriter.h"
#include "support/PixelMatch.h"

namespace harbor::testing {
namespace {

// Checks decoded pictures against expectations computed from the same raw values that were packed
// into the file. Each test takes a set of raw pixel values, describes the file in a BmpLayout, has
// BuildBmp turn it into bytes and loads those with LoadFromBytes into a fresh TBitmap, so nothing
// is shared between cases. Depths up to 8 bits go through a colour table, 16 bits and more through
// three channel masks, and a last group looks at the palette instead of the pixels. Expected
// pixels are listed row by row from the top, whichever way the file stores its rows.
constexpr std::uint32_t kBiRgb = 0;
// With this compression the channel masks are taken from the file. With kBiRgb they are fixed by
// the depth, 555 for 16 bits and 888 for 24 and 32, whatever masks the header may hold.
constexpr std::uint32_t kBiBitFields = 3;
// The colour expected of a pixel whose index lies past the end of the colour table.
constexpr Pixel kBlack = 0x00000000;
// Both decoding tests compare header_size with this to decide whether to fill header_rest from
// Os2Fields(); for other sizes header_rest keeps its default.
constexpr std::uint32_t kOs2HeaderSize = 64;

// One picture with a colour table. The case gives only the shape of the file; the test derives
// indices, colours and expected pixels from it, so a new case needs no pixel data.
struct IndexedCase {
  const char* name;
  // Besides the well-known sizes (12, 40, 64, 108, 124) the cases use sizes such as 41, 100 and
  // 300, which must decode just as well.
  std::uint32_t header_size;
  int bits;
  int width;
  int height;
  BmpRows order;
  // Zero stands for a full table of the depth, 2, 16 or 256 entries. A 12-byte header has no such
  // field, so its cases leave it at zero.
  std::uint32_t colors_used;        // the header's field
  // Kept apart from colors_used because the two can disagree: with a count of 0 at 8 bits and 252
  // entries here, the rows begin where entries 252 to 255 would have been.
  std::size_t entries;              // colour-table entries in the file
};

// GoogleTest finds this overload through the argument's type, so it has to stay in the same
// namespace as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const IndexedCase& c, std::ostream* os) { *os << c.name; }

class IndexedFormat : public ::testing::TestWithParam<IndexedCase> {};

TEST_P(IndexedFormat, DecodesEveryPixelThroughTheColourTable) {
  const IndexedCase& c = GetParam();
  const std::size_t count = std::size_t(c.width) * std::size_t(c.height);
  // The mask keeps indices within the depth, 0 to 15 for 4 bits, but not within the table, so that
  // short tables are also asked for entries they lack.
  const auto indices = HashValues(count, std::uint32_t(c.bits), (1u << c.bits) - 1);
  // No two entries share a colour, so a pixel looked up under a wrong index can't match by chance.
  const auto table = DistinctColors(c.entries);

  BmpLayout layout;
  layout.header_size = c.header_size;
  layout.width = c.width;
  // A negative height is how a BMP says that its top row comes first. The sign must agree with the
  // order given to PackRows below, or the picture would come out upside down.
  layout.height = c.order == BmpRows::TopDown ? -c.height : c.height;
  layout.bits_per_pixel = std::uint16_t(c.bits);
  layout.colors_used = c.colors_used;
  layout.color_table = table;
  layout.pixels = PackRows(c.bits, c.width, indices, c.order);
  if (c.header_size == kOs2HeaderSize) layout.header_rest = Os2Fields();

  // Entries count only as far as an index of this depth can reach and the file supplies them: 40
  // entries at 4 bits give min(40, 16) = 16, and 12 entries at 8 bits give min(12, 256) = 12, so
  // there index 11 has a colour and index 12 is black.
  const std::size_t usable = std::min(c.entries, std::size_t(1) << c.bits);
  std::vector<Pixel> expected(count);
  for (std::size_t i = 0; i < count; ++i) expected[i] = indices[i] < usable ? table[indices[i]] : kBlack;

  TBitmap picture;
  LoadFromBytes(picture, BuildBmp(layout));
  EXPECT_TRUE(HasPixels(picture, c.width, c.height, expected));
}

// Widths around the byte and word edges of each depth's rows.
INSTANTIATE_TEST_SUITE_P(
    Bmp, IndexedFormat,
    ::testing::Values(
        IndexedCase{"bits1_width1", 40, 1, 1, 3, BmpRows::BottomUp, 0, 2},
        IndexedCase{"bits1_width7", 40, 1, 7, 3, BmpRows::BottomUp, 0, 2},
        IndexedCase{"bits1_width9", 40, 1, 9, 4, BmpRows::BottomUp, 0, 2},
        IndexedCase{"bits1_width33", 40, 1, 33, 2, BmpRows::BottomUp, 0, 2},
        IndexedCase{"bits4_width1", 40, 4, 1, 3, BmpRows::BottomUp, 0, 16},
        IndexedCase{"bits4_width3", 40, 4, 3, 3, BmpRows::BottomUp, 0, 16},
        IndexedCase{"bits4_width9", 40, 4, 9, 5, BmpRows::BottomUp, 0, 16},
        IndexedCase{"bits8_width1", 40, 8, 1, 3, BmpRows::BottomUp, 0, 256},
        IndexedCase{"bits8_width5", 40, 8, 5, 4, BmpRows::BottomUp, 0, 256},
        IndexedCase{"bits8_top_down", 40, 8, 6, 4, BmpRows::TopDown, 0, 256},
        IndexedCase{"bits4_top_down", 40, 4, 5, 3, BmpRows::TopDown, 0, 16},
        IndexedCase{"core_bits1", 12, 1, 10, 3, BmpRows::BottomUp, 0, 2},
        IndexedCase{"core_bits4", 12, 4, 7, 3, BmpRows::BottomUp, 0, 16},
        IndexedCase{"core_bits8", 12, 8, 5, 3, BmpRows::BottomUp, 0, 256},
        IndexedCase{"v4_bits8", 108, 8, 5, 3, BmpRows::BottomUp, 0, 256},
        IndexedCase{"v5_bits4", 124, 4, 5, 3, BmpRows::BottomUp, 0, 16},
        IndexedCase{"header_41_bits8", 41, 8, 5, 3, BmpRows::BottomUp, 0, 256},
        IndexedCase{"header_100_bits4", 100, 4, 7, 3, BmpRows::BottomUp, 0, 16},
        IndexedCase{"header_300_bits1_top_down", 300, 1, 11, 3, BmpRows::TopDown, 0, 2},
        IndexedCase{"os2_bits1", 64, 1, 9, 3, BmpRows::BottomUp, 0, 2},
        IndexedCase{"os2_bits4", 64, 4, 7, 3, BmpRows::BottomUp, 0, 16},
        IndexedCase{"os2_bits8", 64, 8, 5, 4, BmpRows::BottomUp, 0, 256},
        IndexedCase{"os2_bits8_counted", 64, 8, 6, 3, BmpRows::BottomUp, 20, 20},
        IndexedCase{"short_table_gives_black", 40, 8, 16, 8, BmpRows::BottomUp, 12, 12},
        IndexedCase{"one_entry_table", 40, 4, 8, 4, BmpRows::BottomUp, 1, 1},
        IndexedCase{"table_longer_than_depth", 40, 4, 6, 3, BmpRows::BottomUp, 40, 40},
        IndexedCase{"table_of_256_for_bits1", 40, 1, 9, 2, BmpRows::BottomUp, 256, 256},
        // A table of as many entries as the depth has, but for the rows
        // beginning before its end: the table ends where they begin.
        IndexedCase{"core_bits8_rows_begin_after_252", 12, 8, 9, 4, BmpRows::BottomUp, 0, 252},
        IndexedCase{"bits8_rows_begin_after_200", 40, 8, 9, 4, BmpRows::BottomUp, 0, 200},
        IndexedCase{"core_bits4_rows_begin_after_9", 12, 4, 7, 3, BmpRows::BottomUp, 0, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// One picture whose pixels hold their channels directly, with no colour table.
struct MaskedCase {
  const char* name;
  std::uint32_t header_size;
  int bits;
  std::uint32_t compression;
  // What the file carries, if anything. It is empty for the plain formats that rely on the masks
  // of their depth.
  std::optional<std::array<std::uint32_t, 3>> written_masks;
  // What decoding must use, in the order red, green, blue. It differs from written_masks where the
  // header holds masks but the compression is kBiRgb: there the written ones must have no effect.
  std::array<std::uint32_t, 3> masks_in_effect;
  int width;
  int height;
  BmpRows order;
};

void PrintTo(const MaskedCase& c, std::ostream* os) { *os << c.name; }

// Five bits a channel leave the top bit, 0x8000, in no mask. The raw values set it at times, and
// it must not change the colour.
constexpr std::array<std::uint32_t, 3> k555{0x7C00, 0x03E0, 0x001F};
constexpr std::array<std::uint32_t, 3> k565{0xF800, 0x07E0, 0x001F};
constexpr std::array<std::uint32_t, 3> k888{0x00FF0000, 0x0000FF00, 0x000000FF};
// Red and blue swapped against k888, so a reader that ignores the file's masks, or uses them when
// it shouldn't, shows the wrong colours.
constexpr std::array<std::uint32_t, 3> kBgr888{0x000000FF, 0x0000FF00, 0x00FF0000};

class TrueColorFormat : public ::testing::TestWithParam<MaskedCase> {};

TEST_P(TrueColorFormat, DecodesEveryPixelThroughItsMasks) {
  const MaskedCase& c = GetParam();
  const std::size_t count = std::size_t(c.width) * std::size_t(c.height);
  // Shifting a 32-bit value by 32 is undefined in C++, so the full mask for 32 bits is written
  // out; 16 bits give 0xFFFF by the shift.
  const std::uint32_t all_bits = c.bits == 32 ? 0xFFFFFFFFu : (1u << c.bits) - 1;
  // Raw values fill the whole pixel, including bits outside every mask, such as the top byte of a
  // 32-bit pixel under k888.
  const auto raw = HashValues(count, std::uint32_t(c.bits) + 100, all_bits);

  BmpLayout layout;
  layout.header_size = c.header_size;
  layout.width = c.width;
  layout.height = c.order == BmpRows::TopDown ? -c.height : c.height;
  layout.bits_per_pixel = std::uint16_t(c.bits);
  layout.compression = c.compression;
  layout.masks = c.written_masks;
  layout.pixels = PackRows(c.bits, c.width, raw, c.order);
  if (c.header_size == kOs2HeaderSize) layout.header_rest = Os2Fields();

  std::vector<Pixel> expected(count);
  // The binding follows the array's order, so each mask array must list red first and blue last.
  const auto& [red, green, blue] = c.masks_in_effect;
  for (std::size_t i = 0; i < count; ++i)
    expected[i] = PixelFromRGB(ExpectedChannel(raw[i], red), ExpectedChannel(raw[i], green),
                               ExpectedChannel(raw[i], blue));

  TBitmap picture;
  LoadFromBytes(picture, BuildBmp(layout));
  EXPECT_TRUE(HasPixels(picture, c.width, c.height, expected));
  // A picture decoded through masks must not be given a palette.
  EXPECT_EQ(picture.Palette(), nullptr);
}

// The 24-bit widths 1 to 4 make rows of 3, 6, 9 and 12 bytes, which need 1, 2, 3 and 0 bytes of
// padding to reach a multiple of four, so each possible padding is met. The 16-bit kBiRgb cases
// expect k555 even where k565 stands in the header.
INSTANTIATE_TEST_SUITE_P(
    Bmp, TrueColorFormat,
    ::testing::Values(
        MaskedCase{"rgb24_width1", 40, 24, kBiRgb, {}, k888, 1, 3, BmpRows::BottomUp},
        MaskedCase{"rgb24_width2", 40, 24, kBiRgb, {}, k888, 2, 3, BmpRows::BottomUp},
        MaskedCase{"rgb24_width3", 40, 24, kBiRgb, {}, k888, 3, 3, BmpRows::BottomUp},
        MaskedCase{"rgb24_width4", 40, 24, kBiRgb, {}, k888, 4, 3, BmpRows::BottomUp},
        MaskedCase{"rgb24_width7", 40, 24, kBiRgb, {}, k888, 7, 5, BmpRows::BottomUp},
        MaskedCase{"rgb24_width9_top_down", 40, 24, kBiRgb, {}, k888, 9, 4, BmpRows::TopDown},
        MaskedCase{"rgb24_width10", 40, 24, kBiRgb, {}, k888, 10, 3, BmpRows::BottomUp},
        MaskedCase{"rgb24_width17", 40, 24, kBiRgb, {}, k888, 17, 3, BmpRows::BottomUp},
        MaskedCase{"rgb24_width37_top_down", 40, 24, kBiRgb, {}, k888, 37, 4, BmpRows::TopDown},
        MaskedCase{"rgb24_core", 12, 24, kBiRgb, {}, k888, 5, 3, BmpRows::BottomUp},
        MaskedCase{"rgb24_100000_wide", 40, 24, kBiRgb, {}, k888, 100000, 1, BmpRows::BottomUp},
        MaskedCase{"rgb24_100000_tall", 40, 24, kBiRgb, {}, k888, 1, 100000, BmpRows::BottomUp},
        MaskedCase{"rgb32", 40, 32, kBiRgb, {}, k888, 5, 3, BmpRows::BottomUp},
        MaskedCase{"rgb32_top_down", 40, 32, kBiRgb, {}, k888, 3, 4, BmpRows::TopDown},
        MaskedCase{"rgb32_width8", 40, 32, kBiRgb, {}, k888, 8, 2, BmpRows::BottomUp},
        MaskedCase{"rgb32_width21", 40, 32, kBiRgb, {}, k888, 21, 3, BmpRows::BottomUp},
        MaskedCase{"rgb16_is_555", 40, 16, kBiRgb, {}, k555, 5, 3, BmpRows::BottomUp},
        MaskedCase{"rgb16_top_down", 40, 16, kBiRgb, {}, k555, 3, 3, BmpRows::TopDown},
        MaskedCase{"fields16_565_after_header", 40, 16, kBiBitFields, k565, k565, 5, 3, BmpRows::BottomUp},
        MaskedCase{"fields16_565_v2", 52, 16, kBiBitFields, k565, k565, 4, 2, BmpRows::BottomUp},
        MaskedCase{"fields16_565_v3", 56, 16, kBiBitFields, k565, k565, 4, 2, BmpRows::BottomUp},
        MaskedCase{"fields16_565_v4", 108, 16, kBiBitFields, k565, k565, 3, 3, BmpRows::BottomUp},
        MaskedCase{"fields16_565_v5_top_down", 124, 16, kBiBitFields, k565, k565, 3, 3, BmpRows::TopDown},
        MaskedCase{"fields16_444_high", 40, 16, kBiBitFields, std::array<std::uint32_t, 3>{0xF000, 0x0F00, 0x00F0},
                   std::array<std::uint32_t, 3>{0xF000, 0x0F00, 0x00F0}, 5, 3, BmpRows::BottomUp},
        MaskedCase{"fields16_one_bit_green", 40, 16, kBiBitFields, std::array<std::uint32_t, 3>{0x7C00, 0x0200, 0x001F},
                   std::array<std::uint32_t, 3>{0x7C00, 0x0200, 0x001F}, 4, 4, BmpRows::BottomUp},
        MaskedCase{"fields16_no_blue", 40, 16, kBiBitFields, std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0},
                   std::array<std::uint32_t, 3>{0x7C00, 0x03E0, 0}, 4, 2, BmpRows::BottomUp},
        MaskedCase{"fields32_888", 40, 32, kBiBitFields, k888, k888, 5, 3, BmpRows::BottomUp},
        MaskedCase{"fields32_bgr", 40, 32, kBiBitFields, kBgr888, kBgr888, 5, 3, BmpRows::BottomUp},
        MaskedCase{"fields32_101010", 56, 32, kBiBitFields,
                   std::array<std::uint32_t, 3>{0x3FF00000, 0x000FFC00, 0x000003FF},
                   std::array<std::uint32_t, 3>{0x3FF00000, 0x000FFC00, 0x000003FF}, 5, 3, BmpRows::BottomUp},
        MaskedCase{"fields32_wide_red", 40, 32, kBiBitFields,
                   std::array<std::uint32_t, 3>{0xFFFFF000, 0x00000F00, 0x000000FF},
                   std::array<std::uint32_t, 3>{0xFFFFF000, 0x00000F00, 0x000000FF}, 5, 3, BmpRows::BottomUp},
        MaskedCase{"v4_rgb32_ignores_header_masks", 108, 32, kBiRgb, kBgr888, k888, 4, 3, BmpRows::BottomUp},
        MaskedCase{"fields16_565_after_44_byte_header", 44, 16, kBiBitFields, k565, k565, 5, 3, BmpRows::BottomUp},
        MaskedCase{"fields16_565_after_51_byte_header", 51, 16, kBiBitFields, k565, k565, 3, 2, BmpRows::BottomUp},
        MaskedCase{"fields32_bgr_in_60_byte_header", 60, 32, kBiBitFields, kBgr888, kBgr888, 4, 3,
                   BmpRows::BottomUp},
        MaskedCase{"fields16_565_in_200_byte_header_top_down", 200, 16, kBiBitFields, k565, k565, 5, 3,
                   BmpRows::TopDown},
        MaskedCase{"os2_rgb24", 64, 24, kBiRgb, {}, k888, 7, 3, BmpRows::BottomUp},
        MaskedCase{"os2_rgb16_is_555", 64, 16, kBiRgb, {}, k555, 5, 3, BmpRows::BottomUp},
        MaskedCase{"os2_rgb32", 64, 32, kBiRgb, {}, k888, 5, 2, BmpRows::BottomUp},
        MaskedCase{"v5_rgb16_ignores_header_masks", 124, 16, kBiRgb, k565, k555, 4, 3, BmpRows::BottomUp}),
    [](const auto& info) { return std::string(info.param.name); });

// Known values of the widening, so that a formula shared by mistake between
// the test and the reader can't hide a wrong scale.
TEST(BmpChannels, WidenFiveAndSixBitChannelsToEight) {
  struct Sample {
    std::uint16_t raw;
    Pixel expected;
  };
  // The values are fixed by hand and show that a channel is widened by repeating its top bits
  // below it. In 0x181C red is 3 and blue 28: 3 << 3 | 3 >> 2 = 24 (0x18) and 28 << 3 | 28 >> 2 =
  // 231 (0xE7). Scaling by 255 / 31 with rounding would give 25 and 230, while for the other
  // samples both ways agree, so this one must stay to tell them apart.
  const Sample samples[] = {
      {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
      {0x001F, 0x0000FF}, {0x8410, 0x848284}, {0x0821, 0x080408}, {0x181C, 0x1800E7},
  };
  std::vector<std::uint32_t> raw;
  std::vector<Pixel> expected;
  for (const Sample& s : samples) {
    raw.push_back(s.raw);
    expected.push_back(s.expected);
  }
  BmpLayout layout;
  // One sample a pixel in a single row, so the order of rows plays no part and a mismatch points
  // straight at its sample.
  layout.width = int(raw.size());
  layout.height = 1;
  layout.bits_per_pixel = 16;
  layout.compression = kBiBitFields;
  layout.masks = k565;
  layout.pixels = PackRows(16, int(raw.size()), raw);

  TBitmap picture;
  LoadFromBytes(picture, BuildBmp(layout));
  EXPECT_TRUE(HasPixels(picture, int(raw.size()), 1, expected));
}

// One colour table and the palette the picture should get from it.
struct PaletteCase {
  const char* name;
  std::uint32_t header_size;
  int bits;
  std::uint32_t colors_used;
  std::size_t entries;
  // Zero means that no palette is expected at all, not an empty one. Otherwise it must not exceed
  // entries, since the test reads the table up to this size; it is smaller where the table
  // outgrows the depth, as with 20 entries at 4 bits, of which 16 stay.
  std::size_t palette_size;
};

void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class BmpPalette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(BmpPalette, ComesFromTheColourTableAsColourValues) {
  const PaletteCase& c = GetParam();
  const auto table = DistinctColors(c.entries);
  BmpLayout layout;
  layout.header_size = c.header_size;
  layout.width = 2;
  layout.height = 2;
  layout.bits_per_pixel = std::uint16_t(c.bits);
  layout.colors_used = c.colors_used;
  layout.color_table = table;
  // All four pixels use value 0; they only make the file complete, as this test looks at nothing
  // but the palette.
  layout.pixels = PackRows(c.bits, 2, std::vector<std::uint32_t>(4, 0));

  TBitmap picture;
  LoadFromBytes(picture, BuildBmp(layout));
  // Leaves before the palette is dereferenced below, which a null pointer would not survive.
  if (c.palette_size == 0) {
    EXPECT_EQ(picture.Palette(), nullptr);
    return;
  }
  ASSERT_NE(picture.Palette(), nullptr);
  const auto& entries = picture.Palette()->Entries;
  // Stops the test on a wrong size, so that the loop can't index past the end of table.
  ASSERT_EQ(entries.size(), c.palette_size);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Pixel p = table[i];
    // A pixel holds red in its high byte and a TColor holds it in the low one, so red and blue
    // change places while green stays: 0x102030 becomes 0x10 | 0x2000 | 0x300000 = 0x302010.
    EXPECT_EQ(entries[i], TColor((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16)) << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpPalette,
                         ::testing::Values(PaletteCase{"bits1_default", 40, 1, 0, 2, 2},
                                           PaletteCase{"bits4_default", 40, 4, 0, 16, 16},
                                           PaletteCase{"bits8_default", 40, 8, 0, 256, 256},
                                           PaletteCase{"bits8_counted", 40, 8, 7, 7, 7},
                                           PaletteCase{"bits4_over_depth", 40, 4, 20, 20, 16},
                                           PaletteCase{"core_bits8", 12, 8, 0, 256, 256},
                                           PaletteCase{"bits24_table_ignored", 40, 24, 5, 5, 0},
                                           PaletteCase{"bits16_none", 40, 16, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace harbor::testing
