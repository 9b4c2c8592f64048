// What loading reports for each kind of bad file: the exception's class and
// its exact message, and a picture left as it was.

#include <gtest/gtest.h>

#include <ostream>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "BytesInAPipe.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"
#include "support/BmpWriter.h"
#include "support/PixelMatch.h"
#include "support/TempDir.h"

namespace harbor::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stands for the exception class a case must raise; FailureOf checks the class and Message gives
// the text that goes with it.
enum class Failure { ReadError, InvalidGraphic, OutOfMemory };

struct ErrorCase {
  const char* name;
  // A plain function pointer, so the lambdas in kCases must capture nothing. The bytes are built
  // afresh whenever a test calls it.
  Bytes (*make)();
  Failure failure;
};

// GoogleTest finds this by argument lookup and prints the case's name in its output instead of the
// raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// A sound 24-bit picture of 2 × 2 that each case spoils in one way.
BmpLayout Sound() {
  BmpLayout layout;
  layout.width = 2;
  layout.height = 2;
  // A row of two 24-bit pixels takes 6 bytes and is padded to 8, so two rows make 16.
  layout.pixels.assign(16, 0x40);
  return layout;
}

// Sound's picture with a full colour table: 2 entries for 1 bit, 16 for 4, 256 for 8. The 16 pixel
// bytes stay and are enough, since a row of two such pixels is padded to 4 bytes. The result loads
// as it is at 8 bits, as the last test shows, so a case has to add its own fault.
BmpLayout Indexed(int bits) {
  BmpLayout layout = Sound();
  layout.bits_per_pixel = std::uint16_t(bits);
  layout.color_table.assign(std::size_t(1) << bits, 0x123456);
  return layout;
}

// Keeps the first bytes of a file. keep must not exceed the file's size, or the end iterator would
// lie outside the vector.
Bytes Cut(const Bytes& bytes, std::size_t keep) { return Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep)); }

// Change gets the layout by reference and alters it before the file is built, so a case names just
// the fields it spoils.
template <typename Change>
Bytes SoundWith(Change change) {
  BmpLayout layout = Sound();
  change(layout);
  return BuildBmp(layout);
}

// A header size written over the sound file's, for sizes far beyond the file.
Bytes SoundWithHeaderSize(std::uint32_t size) {
  Bytes bytes = BuildBmp(Sound());
  // The header size follows the 14-byte file header, lowest byte first: 0x01020304 would be stored
  // as 04 03 02 01 at offsets 14 to 17.
  for (int i = 0; i < 4; ++i) bytes[std::size_t(14 + i)] = std::uint8_t(size >> (8 * i));
  return bytes;
}

// Both suites below run this table. The names become parts of test names, so they must be unique
// and hold only letters, digits and underscores. A case should have one fault, or two whose order
// of checking it is meant to pin down, as the cut file with a header size of 20 does. Cuts are
// written as sums: 14 for the file header, then the info header, then what is left of the part
// that breaks off.
const ErrorCase kCases[] = {
    {"one_byte", [] { return Bytes{'B'}; }, Failure::ReadError},
    {"magic_only", [] { return Bytes{'B', 'M'}; }, Failure::ReadError},
    {"thirteen_bytes", [] { return Cut(BuildBmp(Sound()), 13); }, Failure::ReadError},
    {"thirteen_bytes_not_bm", [] { return Bytes(13, 'x'); }, Failure::ReadError},
    {"file_header_only", [] { return Cut(BuildBmp(Sound()), 14); }, Failure::ReadError},
    {"ends_in_header_size", [] { return Cut(BuildBmp(Sound()), 16); }, Failure::ReadError},
    {"ends_in_info_header", [] { return Cut(BuildBmp(Sound()), 14 + 39); }, Failure::ReadError},
    {"ends_in_core_header",
     [] { return Cut(SoundWith([](BmpLayout& l) { l.header_size = 12; }), 14 + 11); }, Failure::ReadError},
    {"ends_in_v5_header",
     [] { return Cut(SoundWith([](BmpLayout& l) { l.header_size = 124; }), 14 + 100); }, Failure::ReadError},
    {"ends_in_os2_header",
     [] { return Cut(SoundWith([](BmpLayout& l) { l.header_size = 64; }), 14 + 50); }, Failure::ReadError},
    {"ends_in_200_byte_header",
     [] { return Cut(SoundWith([](BmpLayout& l) { l.header_size = 200; }), 14 + 199); }, Failure::ReadError},
    {"header_longer_than_any_file", [] { return SoundWithHeaderSize(0xFFFFFFFF); }, Failure::ReadError},
    {"ends_in_masks_after_44_byte_header",
     [] {
       // The three masks take 12 bytes after the 44-byte header; keeping 11 leaves the last one a
       // byte short.
       return Cut(SoundWith([](BmpLayout& l) {
                    l.header_size = 44, l.bits_per_pixel = 16, l.compression = 3, l.masks = {{0xF800, 0x07E0, 0x001F}};
                  }),
                  14 + 44 + 11);
     },
     Failure::ReadError},
    {"ends_in_colour_table", [] { return Cut(BuildBmp(Indexed(8)), 14 + 40 + 4 * 100); }, Failure::ReadError},
    {"ends_in_core_colour_table",
     [] {
       // With the 12-byte header a colour takes 3 bytes, not 4, so 16 colours need 48 and the cut
       // leaves 47. A reader counting wrongly would miss the end by more than that one byte.
       BmpLayout layout = Indexed(4);
       layout.header_size = 12;
       return Cut(BuildBmp(layout), 14 + 12 + 3 * 16 - 1);
     },
     Failure::ReadError},
    {"ends_in_unused_colour_table",
     [] { return Cut(SoundWith([](BmpLayout& l) { l.colors_used = 4, l.color_table.assign(4, 0); }), 14 + 40 + 10); },
     Failure::ReadError},
    {"ends_in_masks",
     [] {
       // Here 8 of the 12 mask bytes remain: two whole masks and nothing of the third.
       return Cut(SoundWith([](BmpLayout& l) {
                    l.bits_per_pixel = 16, l.compression = 3, l.masks = {{0xF800, 0x07E0, 0x001F}};
                  }),
                  14 + 40 + 8);
     },
     Failure::ReadError},
    {"not_bm", [] { return SoundWith([](BmpLayout& l) { l.magic = {'B', 'A'}; }); }, Failure::InvalidGraphic},
    {"bm_reversed", [] { return SoundWith([](BmpLayout& l) { l.magic = {'M', 'B'}; }); }, Failure::InvalidGraphic},
    {"planes_0", [] { return SoundWith([](BmpLayout& l) { l.planes = 0; }); }, Failure::InvalidGraphic},
    {"planes_2", [] { return SoundWith([](BmpLayout& l) { l.planes = 2; }); }, Failure::InvalidGraphic},
    {"core_planes_3", [] { return SoundWith([](BmpLayout& l) { l.header_size = 12, l.planes = 3; }); },
     Failure::InvalidGraphic},
    {"header_size_0", [] { return SoundWith([](BmpLayout& l) { l.header_size = 0; }); }, Failure::InvalidGraphic},
    {"header_size_16", [] { return SoundWith([](BmpLayout& l) { l.header_size = 16; }); }, Failure::InvalidGraphic},
    {"header_size_39", [] { return SoundWith([](BmpLayout& l) { l.header_size = 39; }); }, Failure::InvalidGraphic},
    {"header_size_11", [] { return SoundWith([](BmpLayout& l) { l.header_size = 11; }); }, Failure::InvalidGraphic},
    {"header_size_13", [] { return SoundWith([](BmpLayout& l) { l.header_size = 13; }); }, Failure::InvalidGraphic},
    // A size that can't be read is refused before the file is found to end inside it.
    {"header_size_20_file_ends_in_it", [] { return Cut(SoundWith([](BmpLayout& l) { l.header_size = 20; }), 14 + 10); },
     Failure::InvalidGraphic},
    {"os2_huffman_1d",
     [] {
       // Under a 64-byte header compression 3 means Huffman coding, which goes with 1 bit per
       // pixel, and not bit fields as under the 40-byte one.
       BmpLayout layout = Indexed(1);
       layout.header_size = 64, layout.compression = 3;
       return BuildBmp(layout);
     },
     Failure::InvalidGraphic},
    {"os2_rle24", [] { return SoundWith([](BmpLayout& l) { l.header_size = 64, l.compression = 4; }); },
     Failure::InvalidGraphic},
    {"os2_has_no_bit_fields",
     [] {
       // These fields would describe a good bit-field picture under a 40-byte header. The 64-byte
       // header alone gives compression 3 its other meaning, so the masks must not rescue it.
       return SoundWith([](BmpLayout& l) {
         l.header_size = 64, l.bits_per_pixel = 16, l.compression = 3, l.masks = {{0xF800, 0x07E0, 0x001F}};
       });
     },
     Failure::InvalidGraphic},
    {"bits_0", [] { return SoundWith([](BmpLayout& l) { l.bits_per_pixel = 0; }); }, Failure::InvalidGraphic},
    {"bits_2", [] { return SoundWith([](BmpLayout& l) { l.bits_per_pixel = 2; }); }, Failure::InvalidGraphic},
    {"bits_15", [] { return SoundWith([](BmpLayout& l) { l.bits_per_pixel = 15; }); }, Failure::InvalidGraphic},
    {"bits_48", [] { return SoundWith([](BmpLayout& l) { l.bits_per_pixel = 48; }); }, Failure::InvalidGraphic},
    {"jpeg", [] { return SoundWith([](BmpLayout& l) { l.compression = 4; }); }, Failure::InvalidGraphic},
    {"png", [] { return SoundWith([](BmpLayout& l) { l.compression = 5; }); }, Failure::InvalidGraphic},
    {"alpha_bit_fields",
     [] { return SoundWith([](BmpLayout& l) { l.bits_per_pixel = 32, l.compression = 6; }); },
     Failure::InvalidGraphic},
    {"compression_99", [] { return SoundWith([](BmpLayout& l) { l.compression = 99; }); }, Failure::InvalidGraphic},
    {"bit_fields_on_24",
     [] { return SoundWith([](BmpLayout& l) { l.compression = 3, l.masks = {{0xFF0000, 0xFF00, 0xFF}}; }); },
     Failure::InvalidGraphic},
    {"bit_fields_on_8",
     [] {
       // Bit fields go with 16 or 32 bits per pixel; the full colour table leaves the compression
       // as the fault.
       BmpLayout layout = Indexed(8);
       layout.compression = 3;
       return BuildBmp(layout);
     },
     Failure::InvalidGraphic},
    {"rle8_on_4_bits",
     [] {
       // Compression 1 is RLE8 and needs 8 bits per pixel. The next case is its mirror,
       // compression 2 or RLE4 on 8 bits.
       BmpLayout layout = Indexed(4);
       layout.compression = 1;
       return BuildBmp(layout);
     },
     Failure::InvalidGraphic},
    {"rle4_on_8_bits",
     [] {
       BmpLayout layout = Indexed(8);
       layout.compression = 2;
       return BuildBmp(layout);
     },
     Failure::InvalidGraphic},
    {"rle8_on_24_bits", [] { return SoundWith([](BmpLayout& l) { l.compression = 1; }); }, Failure::InvalidGraphic},
    {"rle8_top_down",
     [] {
       BmpLayout layout = Indexed(8);
       layout.compression = 1;
       // A negative height means rows stored from the top down, which run-length coding doesn't
       // allow.
       layout.height = -2;
       // Well-formed RLE8 data, a run of two pixels of colour 1 and then the end of the bitmap, so
       // the sign of the height remains the fault.
       layout.pixels = {2, 1, 0, 1};
       return BuildBmp(layout);
     },
     Failure::InvalidGraphic},
    {"width_0", [] { return SoundWith([](BmpLayout& l) { l.width = 0; }); }, Failure::InvalidGraphic},
    {"width_negative", [] { return SoundWith([](BmpLayout& l) { l.width = -2; }); }, Failure::InvalidGraphic},
    {"height_0", [] { return SoundWith([](BmpLayout& l) { l.height = 0; }); }, Failure::InvalidGraphic},
    {"core_width_0", [] { return SoundWith([](BmpLayout& l) { l.header_size = 12, l.width = 0; }); },
     Failure::InvalidGraphic},
    {"colour_count_257",
     [] {
       // 8 bits can index 256 colours at most. The table really holds all 257, so the file isn't
       // short and the count itself must be refused.
       BmpLayout layout = Indexed(8);
       layout.colors_used = 257;
       layout.color_table.assign(257, 0);
       return BuildBmp(layout);
     },
     Failure::InvalidGraphic},
    {"colour_count_huge", [] { return SoundWith([](BmpLayout& l) { l.colors_used = 0xFFFFFFFF; }); },
     Failure::InvalidGraphic},
    {"mask_with_a_hole",
     [] {
       // 0xF0F0 has bits 4 to 7 and 12 to 15 set with a gap at 8 to 11. The other two masks are
       // unbroken and overlap nothing, so the gap is the one fault.
       return SoundWith([](BmpLayout& l) {
         l.bits_per_pixel = 16, l.compression = 3, l.masks = {{0xF0F0, 0x0F00, 0x000F}};
       });
     },
     Failure::InvalidGraphic},
    {"mask_in_v4_header_with_a_hole",
     [] {
       // The 108-byte header holds the masks itself, so this checks them there as well. 0x80000001
       // sets bits 31 and 0 with thirty clear bits between.
       return SoundWith([](BmpLayout& l) {
         l.header_size = 108, l.bits_per_pixel = 32, l.compression = 3, l.masks = {{0xFF0000, 0xFF00, 0x80000001}};
       });
     },
     Failure::InvalidGraphic},
    {"huge_in_sixty_bytes",
     [] {
       // Ten thousand million pixels with 6 bytes of data. The expected failure is lack of memory,
       // not a read error, so the size must be judged before the pixels are read. The cases after
       // it try one pixel over 2^28, and 2^16 by 2^16, whose product of 2^32 would wrap to 0 in 32
       // bits and seem small.
       return SoundWith([](BmpLayout& l) { l.width = 100000, l.height = 100000, l.pixels.assign(6, 0); });
     },
     Failure::OutOfMemory},
    {"one_pixel_more_than_the_guard",
     [] { return SoundWith([](BmpLayout& l) { l.width = (1 << 28) + 1, l.height = 1; }); },
     Failure::OutOfMemory},
    {"sides_whose_product_overflows_32_bits",
     [] { return SoundWith([](BmpLayout& l) { l.width = 1 << 16, l.height = 1 << 16; }); },
     Failure::OutOfMemory},
    {"most_negative_height",
     [] { return SoundWith([](BmpLayout& l) { l.height = std::numeric_limits<std::int32_t>::min(); }); },
     Failure::OutOfMemory},
    {"core_largest", [] { return SoundWith([](BmpLayout& l) { l.header_size = 12, l.width = 65535, l.height = 65535; }); },
     Failure::OutOfMemory},
    {"rle8_huge",
     [] {
       // The product, 3,600,000,000, fits an unsigned 32-bit number but not a signed one. The data
       // 0, 1 is a complete RLE8 stream that ends the bitmap at once, so a tiny file can rightly
       // claim a big picture and its length can't serve as the limit.
       BmpLayout layout = Indexed(8);
       layout.compression = 1;
       layout.width = 60000;
       layout.height = 60000;
       layout.pixels = {0, 1};
       return BuildBmp(layout);
     },
     Failure::OutOfMemory},
};

// The exact texts, without the full stop that seablit's message box shows after them.
std::string Message(Failure failure) {
  switch (failure) {
    case Failure::ReadError:
      return "Stream read error";
    case Failure::InvalidGraphic:
      return "Bitmap image is not valid";
    case Failure::OutOfMemory:
      return "Out of memory";
  }
  // Reached only by a value outside the enum; it keeps the function from ending without a return.
  return {};
}

// The exception raised by load, checked for its class; empty when none.
template <typename Load>
std::string FailureOf(Load load, Failure failure) {
  // A wrong class is recorded as a failure, and the message is still returned so that the caller
  // compares it too. An exception of an unrelated class passes through and GoogleTest fails the
  // test. If nothing is raised the result is empty, which matches none of the texts from Message,
  // so a load that wrongly succeeds fails as well.
  try {
    load();
  } catch (const EReadError& e) {
    EXPECT_EQ(failure, Failure::ReadError) << "raised EReadError";
    return e.Message();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(failure, Failure::InvalidGraphic) << "raised EInvalidGraphic";
    return e.Message();
  } catch (const EOutOfMemory& e) {
    EXPECT_EQ(failure, Failure::OutOfMemory) << "raised EOutOfMemory";
    return e.Message();
  }
  return {};
}

class BmpError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BmpError, IsReportedAndLeavesThePictureAsItWas) {
  const ErrorCase& c = GetParam();
  // Three pixels by one, in colours unlike those of the cases, so a changed size or a half-loaded
  // picture would show in the last check.
  const std::vector<std::uint32_t> before{0x010203, 0x040506, 0x070809};
  TBitmap picture;
  LoadFromBytes(picture, Bmp24(3, 1, before));

  EXPECT_EQ(FailureOf([&] { LoadFromBytes(picture, c.make()); }, c.failure), Message(c.failure));
  EXPECT_TRUE(HasPixels(picture, 3, 1, before));
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpError, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file is read in parts, as far as the picture needs; a regular file can
// be seeked over and tells its size, a pipe neither. Each reports every
// fault as the bytes in memory do, in the same order.
enum class FileKind { Regular, Pipe };

// The parameter is a tuple because Combine pairs each case with both kinds of file.
class BmpErrorInAFile : public ::testing::TestWithParam<std::tuple<ErrorCase, FileKind>> {};

// Compares class and message with the same expectations as the test from memory. The picture
// starts empty here, and what becomes of it isn't checked.
TEST_P(BmpErrorInAFile, IsReportedAsFromMemory) {
  const auto& [c, kind] = GetParam();
  const Bytes bytes = c.make();
  TBitmap picture;
  if (kind == FileKind::Pipe) {
    // Must stay alive until the load has returned, as the path is read from it inside the call.
    BytesInAPipe pipe(bytes);
    EXPECT_EQ(FailureOf([&] { LoadFromFile(picture, pipe.Path()); }, c.failure), Message(c.failure));
    return;
  }
  TempDir dir;
  WriteBytes(dir / "case.bmp", bytes);
  EXPECT_EQ(FailureOf([&] { LoadFromFile(picture, (dir / "case.bmp").string()); }, c.failure), Message(c.failure));
}

// Runs the whole table twice, once for each kind of file.
INSTANTIATE_TEST_SUITE_P(Bmp, BmpErrorInAFile,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(FileKind::Regular, FileKind::Pipe)),
                         [](const auto& info) {
                           const bool pipe = std::get<1>(info.param) == FileKind::Pipe;
                           // The suffix keeps the names apart, giving not_bm_file and not_bm_pipe;
                           // without it each name would come up twice, which GoogleTest doesn't
                           // accept.
                           return std::string(std::get<0>(info.param).name) + (pipe ? "_pipe" : "_file");
                         });

TEST(BmpSizeGuard, SixtyByteFileClaimingTenGigapixels) {
  const Bytes bytes = SoundWith([](BmpLayout& l) { l.width = 100000, l.height = 100000, l.pixels.assign(6, 0); });
  // 14 + 40 + 6 bytes. This makes sure the file is as small as the test claims before its refusal
  // is taken to mean anything.
  ASSERT_EQ(bytes.size(), 60u);
  TBitmap picture;
  EXPECT_THROW(LoadFromBytes(picture, bytes), EOutOfMemory);
}

TEST(BmpEmpty, NoBytesMakeAnEmptyPicture) {
  TBitmap picture;
  // A picture with a palette is loaded first, and the check after it must hold, or finding no
  // palette at the end would prove nothing about the empty load.
  LoadFromBytes(picture, BuildBmp(Indexed(8)));
  ASSERT_NE(picture.Palette(), nullptr);

  // No bytes at all count as success and clear the picture, while a single byte is already a read
  // error in the table above.
  LoadFromBytes(picture, Bytes{});
  EXPECT_EQ(picture.Width(), 0);
  EXPECT_EQ(picture.Height(), 0);
  EXPECT_TRUE(picture.Empty());
  EXPECT_EQ(picture.Palette(), nullptr);
}

}  // namespace
}  // namespace harbor::testing
