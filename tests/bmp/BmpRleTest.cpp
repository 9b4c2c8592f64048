// Run-length-encoded pictures, each stream written out by hand with the
// picture it must give drawn beside it.

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "Samples.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/graphics/Bitmap.h"
#include "support/BmpWriter.h"
#include "support/PixelMatch.h"
#include "support/TempDir.h"

namespace harbor::testing {
namespace {

// Builds BMP files around run-length-encoded pixel data, loads them and compares the bitmap with a
// picture worked out separately. The short streams come with a drawing, which Expected turns into
// colours through the same table that goes into the file. The long stream is generated, and its
// encoder records the index of each pixel as it writes, so the decoder is judged against that
// record, both from memory and from a file. One more case checks how many entries the loaded
// palette has.
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
// Indices 0 to 11, drawn as 0 to B. The table is shorter than either depth can address, so index
// 15 in a 4-bit stream and 200 in an 8-bit one fall beyond it.
constexpr std::size_t kTableEntries = 12;

struct RleCase {
  // Becomes part of the test's name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  std::uint32_t compression;
  // Pairs of count and index, where a count of 0 is an escape. In {1, 1, 0, 2, 2, 1, 2, 3, 0, 1}
  // one pixel of 1 is drawn, 0, 2 moves two right and one up to column 3, two pixels of 3 follow,
  // and 0, 1 ends the picture: "...33" above "1....".
  std::vector<std::uint8_t> stream;
  // Top row first: '.' white (never written), '#' black (an index beyond the
  // table), a hex digit the table entry of that index.
  std::vector<std::string> expected;
  std::uint32_t header_size = 40;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RleCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const RleCase& c, std::ostream* os) { *os << c.name; }

// Flattens the rows, top first and left to right. A digit past the table, such as C (12), makes
// at() throw, and a character that is no hex digit makes stoi throw, so a mistyped drawing fails
// its test.
std::vector<Pixel> Expected(const std::vector<std::string>& rows, const std::vector<Pixel>& table) {
  std::vector<Pixel> pixels;
  for (const std::string& row : rows) {
    for (char c : row) {
      if (c == '.')
        pixels.push_back(kWhitePixel);
      else if (c == '#')
        pixels.push_back(0x000000);
      else
        pixels.push_back(table.at(std::size_t(std::stoi(std::string(1, c), nullptr, 16))));
    }
  }
  return pixels;
}

class RunLength : public ::testing::TestWithParam<RleCase> {};

TEST_P(RunLength, DrawsTheStream) {
  const RleCase& c = GetParam();
  // The drawing sets the picture's size: it needs at least one row, and the others must be as long
  // as the first, or the pixel count would not be width × height.
  const int width = int(c.expected.front().size());
  const int height = int(c.expected.size());
  const auto table = DistinctColors(kTableEntries);
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bits_per_pixel = c.compression == kBiRle8 ? 8 : 4;
  layout.compression = c.compression;
  // In a BMP a count of 0 stands for a full table, so the 12 has to be stated for the table to be
  // short.
  layout.colors_used = kTableEntries;
  layout.color_table = table;
  layout.pixels = c.stream;
  layout.header_size = c.header_size;
  // Completes the header: 40 + 24 = 64 bytes.
  if (c.header_size == 64) layout.header_rest = Os2Fields();

  TBitmap picture;
  LoadFromBytes(picture, BuildBmp(layout));
  EXPECT_TRUE(HasPixels(picture, width, height, Expected(c.expected, table)));
}

// Streams count rows from the bottom, so the first row of each stream is the
// last row drawn.
INSTANTIATE_TEST_SUITE_P(
    Bmp, RunLength,
    ::testing::Values(
        RleCase{"rle8_runs_and_ends_of_line", kBiRle8,
                {3, 1, 1, 2, 0, 0, 2, 3, 2, 4, 0, 0, 4, 5, 0, 1},
                {"5555", "3344", "1112"}},
        RleCase{"rle8_absolute_odd_is_padded", kBiRle8,
                {0, 3, 1, 2, 3, 0xEE, 2, 4, 0, 0, 0, 4, 5, 6, 7, 8, 0, 0, 0, 1},
                {"5678.", "12344"}},
        RleCase{"rle8_delta_skips_right_and_up", kBiRle8,
                {1, 1, 0, 2, 2, 1, 2, 3, 0, 1},
                {".....", "...33", "1...."}},
        RleCase{"rle8_run_past_row_end_is_clipped", kBiRle8,
                {9, 2, 0, 0, 2, 6, 0, 1},
                {"66..", "2222"}},
        RleCase{"rle8_rows_do_not_wrap", kBiRle8,
                {3, 1, 3, 2, 0, 1},
                {"...", "111"}},
        RleCase{"rle8_absolute_past_row_end_is_clipped", kBiRle8,
                {0, 5, 1, 2, 3, 4, 5, 0xEE, 1, 6, 0, 0, 1, 7, 0, 1},
                {"7..", "123"}},
        RleCase{"rle8_delta_out_of_picture_ends_it", kBiRle8,
                {2, 1, 0, 2, 0, 5, 3, 2, 0, 1},
                {"..", "..", "11"}},
        RleCase{"rle8_delta_past_right_edge_is_clipped", kBiRle8,
                {1, 1, 0, 2, 200, 0, 4, 2, 0, 0, 1, 3, 0, 1},
                {"3..", "1.."}},
        RleCase{"rle8_stream_without_end_mark", kBiRle8,
                {2, 9, 0, 0},
                {"..", "99"}},
        RleCase{"rle8_stream_cut_in_absolute_run", kBiRle8,
                {0, 4, 1, 2},
                {"12.."}},
        RleCase{"rle8_stream_cut_in_delta", kBiRle8,
                {1, 3, 0, 2, 1},
                {"3."}},
        RleCase{"rle8_data_after_end_mark_ignored", kBiRle8,
                {2, 1, 0, 1, 2, 2, 2, 2},
                {"11"}},
        RleCase{"rle8_index_beyond_table_is_black", kBiRle8,
                {1, 200, 0, 3, 1, 250, 2, 0, 0, 1},
                {"#1#2"}},
        RleCase{"rle4_runs_alternate_nibbles", kBiRle4,
                {5, 0x12, 0, 0, 4, 0x33, 0, 1},
                {"3333.", "12121"}},
        RleCase{"rle4_absolute_nibbles_padded_to_words", kBiRle4,
                {0, 3, 0x45, 0x60, 0, 5, 0x12, 0x34, 0x50, 0xEE, 1, 0x77},
                {"456123457"}},
        RleCase{"rle4_absolute_of_four_needs_no_pad", kBiRle4,
                {0, 4, 0xAB, 0x12, 2, 0x99},
                {"AB1299"}},
        RleCase{"rle4_delta_and_clipping", kBiRle4,
                {0, 2, 1, 1, 7, 0x56, 0, 0, 0, 1},
                {".56", "..."}},
        RleCase{"rle4_index_beyond_table_is_black", kBiRle4,
                {3, 0xF1, 0, 1},
                {"#1#"}},
        RleCase{"rle8_after_os2_header", kBiRle8,
                {0, 3, 1, 2, 3, 0xEE, 0, 0, 3, 4, 0, 1},
                {"444", "123"}, 64},
        RleCase{"rle4_after_os2_header", kBiRle4,
                {3, 0x56, 0, 0, 0, 3, 0x9A, 0xB0, 0, 1},
                {"9AB", "565"}, 64},
        RleCase{"rle8_after_200_byte_header", kBiRle8,
                {2, 7, 1, 8, 0, 1},
                {"778"}, 200}),
    [](const auto& info) { return std::string(info.param.name); });

// One pixel of index 0 is drawn, yet the palette must have 12 entries: its size follows the table,
// not the indices in use.
TEST(RunLengthPalette, ComesFromTheColourTable) {
  const auto table = DistinctColors(kTableEntries);
  BmpLayout layout;
  layout.width = 1;
  layout.height = 1;
  layout.bits_per_pixel = 8;
  layout.compression = kBiRle8;
  layout.colors_used = kTableEntries;
  layout.color_table = table;
  layout.pixels = {1, 0, 0, 1};
  TBitmap picture;
  LoadFromBytes(picture, BuildBmp(layout));
  ASSERT_NE(picture.Palette(), nullptr);
  EXPECT_EQ(picture.Palette()->Entries.size(), kTableEntries);
}

// A stream many times longer than what the reader holds of it at once, so
// that commands of every kind straddle the places where it reads on: the
// picture is made of runs of every length, written into the stream and
// into the expected picture side by side.
struct LongStream {
  std::vector<std::uint8_t> Bytes;
  std::vector<std::uint32_t> Indices;  // top row first
};

// The seed starts at 1 on each call, so the same arguments give the same stream, and a failure can
// be repeated.
LongStream EncodeLongStream(std::uint32_t compression, int width, int height) {
  const bool rle8 = compression == kBiRle8;
  const std::uint32_t top = rle8 ? 255 : 15;
  LongStream out;
  out.Indices.assign(std::size_t(width) * std::size_t(height), 0);
  std::uint32_t seed = 1;
  for (int row = 0; row < height; ++row) {
    // Row 0 of the stream is the bottom one: with a height of 800 it fills the indices from 799 ×
    // width on.
    std::uint32_t* pixels = out.Indices.data() + std::size_t(height - 1 - row) * std::size_t(width);
    for (int x = 0; x < width;) {
      // The hash gives 3 to 255, the most a count byte can hold. Clipping to the row can leave 1
      // or 2 at its end.
      const int length = std::min<int>(width - x, 3 + int(Hash(seed++) % 253));
      // An escape and 1 or 2 would end the picture or move: absolute runs are
      // at least 3 long.
      if (length < 3 || Hash(seed++) % 2 == 0) {  // one or two alternating indices
        const std::uint32_t a = Hash(seed++) % (top + 1);
        const std::uint32_t b = rle8 ? a : Hash(seed++) % 16;
        // The first pixel takes the high nibble: a = 5 and b = 12 give 0x5C.
        out.Bytes.insert(out.Bytes.end(), {std::uint8_t(length), std::uint8_t(rle8 ? a : a << 4 | b)});
        for (int i = 0; i < length; ++i) pixels[x + i] = i % 2 == 0 ? a : b;
      } else {  // an absolute run, padded to a word
        // The count is in pixels, not bytes, at both depths.
        out.Bytes.insert(out.Bytes.end(), {0, std::uint8_t(length)});
        std::vector<std::uint8_t> data;
        for (int i = 0; i < length; ++i) {
          const std::uint32_t index = Hash(seed++) % (top + 1);
          pixels[x + i] = index;
          // With 4 bits an even pixel starts a new byte in its high nibble and the odd one after
          // it fills the low nibble.
          if (rle8)
            data.push_back(std::uint8_t(index));
          else if (i % 2 == 0)
            data.push_back(std::uint8_t(index << 4));
          else
            data.back() |= std::uint8_t(index);
        }
        // Parity is that of the bytes: 5 pixels of 4 bits take 3 bytes and need the pad, 7 take 4
        // and don't. A reader that failed to skip it would take 0xEE for the count of a run of
        // 238.
        if (data.size() % 2) data.push_back(0xEE);
        out.Bytes.insert(out.Bytes.end(), data.begin(), data.end());
      }
      x += length;
    }
    out.Bytes.insert(out.Bytes.end(), {0, 0});
  }
  out.Bytes.insert(out.Bytes.end(), {0, 1});
  return out;
}

enum class ReadFrom { Memory, File };

class RunLengthLongStream
    : public ::testing::TestWithParam<std::tuple<std::uint32_t, ReadFrom>> {};

TEST_P(RunLengthLongStream, IsDecodedAcrossEveryPiece) {
  const auto [compression, from] = GetParam();
  const int width = compression == kBiRle8 ? 700 : 1300;
  const int height = 800;
  const LongStream stream = EncodeLongStream(compression, width, height);
  // Guards the test itself: with 262144 bytes or fewer, too few commands might straddle a read to
  // prove anything.
  ASSERT_GT(stream.Bytes.size(), std::size_t(4) << 16) << "the stream fits in a few pieces";
  // A full table, so that no random index falls beyond it and the unchecked lookup below stays in
  // range.
  const auto table = DistinctColors(compression == kBiRle8 ? 256 : 16);
  BmpLayout layout;
  layout.width = width;
  layout.height = height;
  layout.bits_per_pixel = compression == kBiRle8 ? 8 : 4;
  layout.compression = compression;
  layout.color_table = table;
  layout.pixels = stream.Bytes;
  const auto bytes = BuildBmp(layout);

  TBitmap picture;
  if (from == ReadFrom::Memory) {
    LoadFromBytes(picture, bytes);
  } else {
    // Lives to the end of this block, past the load that needs the file.
    TempDir dir;
    WriteBytes(dir / "long.bmp", bytes);
    LoadFromFile(picture, (dir / "long.bmp").string());
  }
  std::vector<Pixel> expected;
  for (std::uint32_t index : stream.Indices) expected.push_back(table[index]);
  EXPECT_TRUE(HasPixels(picture, width, height, expected));
}

INSTANTIATE_TEST_SUITE_P(Bmp, RunLengthLongStream,
                         ::testing::Combine(::testing::Values(kBiRle8, kBiRle4),
                                            ::testing::Values(ReadFrom::Memory, ReadFrom::File)),
                         [](const auto& info) {
                           // The std::string makes the + a concatenation; two bare literals can't
                           // be added.
                           return std::string(std::get<0>(info.param) == kBiRle8 ? "rle8" : "rle4") +
                                  (std::get<1>(info.param) == ReadFrom::Memory ? "_memory" : "_file");
                         });

}  // namespace
}  // namespace harbor::testing
