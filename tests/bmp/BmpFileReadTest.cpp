// Reading a file takes only what its picture needs: a file that is no
// picture is refused after its first bytes, data after the picture is never
// read, and the memory taken is the picture's own pixels and a small
// constant, whatever the file's length and whatever the picture's rows
// take in it. Loads with a limit run in a child process whose address space may
// grow only so far, so that a reader taking more fails there, at once and
// the same way every time, instead of slowing the test down.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BytesInAPipe.h"
#include "Samples.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"
#include "support/BmpWriter.h"
#include "support/PixelMatch.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define SEA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEA_ADDRESS_SANITIZER 1
#endif
#endif

namespace harbor::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// AddressSanitizer maps terabytes of shadow memory when the program starts
// and more as it allocates, so a limit on the address space would stop the
// sanitizer rather than the reader. Its build loads without the limit and
// still checks what each load gives; the plain build checks the limit too.
#ifdef SEA_ADDRESS_SANITIZER
constexpr bool kCanLimitAddressSpace = false;
#else
constexpr bool kCanLimitAddressSpace = true;
#endif

// What a load may take beyond the picture's own pixels: less than the
// rows of any large picture below take in its file.
constexpr std::size_t kSmallConstant = std::size_t(4) << 20;
// Far more than any picture's rows, and more than the 1 GiB a reader that
// reads whole files would stop at.
constexpr std::uintmax_t kLargeTail = std::uintmax_t(3) << 30;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// How loading ended, in one line: the picture's size (and the first pixel
// that differs from the expected picture, if one does), or the exception's
// class and message.
std::string Outcome(const std::string& file_name, const std::optional<Picture>& expected) {
  TBitmap picture;
  try {
    LoadFromFile(picture, file_name);
  } catch (const EReadError& e) {
    return "EReadError: " + e.Message();
  } catch (const EInvalidGraphic& e) {
    return "EInvalidGraphic: " + e.Message();
  } catch (const EOutOfMemory& e) {
    return "EOutOfMemory: " + e.Message();
  } catch (const std::exception& e) {
    return std::string("another exception: ") + e.what();
  }
  std::string line = std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
  if (expected) {
    const auto same = HasPixels(picture, expected->width, expected->height, expected->pixels);
    if (!same) line += std::string(", ") + same.message();
  }
  return line;
}

std::size_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  return pages * std::size_t(::sysconf(_SC_PAGESIZE));
}

// Runs load in a child process whose address space may grow by headroom,
// and returns the line it gives.
std::string WithAddressSpaceLimit(std::size_t headroom, const std::function<std::string()>& load) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    ::alarm(60);  // a load that hangs ends here instead of holding up the test
    if (kCanLimitAddressSpace) {
      const rlimit limit{AddressSpaceInUse() + headroom, AddressSpaceInUse() + headroom};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(2);
    }
    const std::string line = load();
    const ssize_t written = ::write(ends[1], line.data(), line.size());
    ::_exit(written == ssize_t(line.size()) ? 0 : 3);
  }
  ::close(ends[1]);
  std::string line;
  char chunk[256];
  for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) line.append(chunk, std::size_t(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "ended with code " + std::to_string(WEXITSTATUS(status));
  return line;
}

struct LimitCase {
  const char* name;
  // Makes the file and gives the picture it holds, if any.
  std::optional<Picture> (*make)(const fs::path& file);
  std::size_t own_bytes;  // the picture's pixels
  const char* outcome;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

std::optional<Picture> WithLargeTail(const fs::path& file, const Bytes& bytes, std::optional<Picture> picture) {
  WriteBytes(file, bytes);
  fs::resize_file(file, kLargeTail);  // sparse: no disk is taken
  return picture;
}

Picture Hashed(int width, int height) {
  return {width, height, HashValues(std::size_t(width) * std::size_t(height), 11, 0x00FFFFFF)};
}

const LimitCase kLimitCases[] = {
    {"dev_zero_through_a_symlink",
     [](const fs::path& file) -> std::optional<Picture> {
       fs::create_symlink("/dev/zero", file);
       return std::nullopt;
     },
     0, "EInvalidGraphic: Bitmap image is not valid"},
    {"random_bytes_of_a_large_file",
     [](const fs::path& file) {
       Bytes junk;
       for (std::uint32_t value : HashValues(std::size_t(1) << 18, 5, 0xFFFFFFFF))
         for (int i = 0; i < 4; ++i) junk.push_back(std::uint8_t(value >> (8 * i)));
       return WithLargeTail(file, junk, std::nullopt);
     },
     0, "EInvalidGraphic: Bitmap image is not valid"},
    {"small_picture_with_a_large_tail",
     [](const fs::path& file) {
       const Picture picture = Hashed(2, 2);
       return WithLargeTail(file, Bmp24(2, 2, picture.pixels), picture);
     },
     2 * 2 * 4, "2 x 2"},
    {"run_length_picture_with_a_large_tail",
     [](const fs::path& file) {
       BmpLayout layout;
       layout.width = 4, layout.height = 2, layout.bits_per_pixel = 8, layout.compression = 1;
       layout.colors_used = 3, layout.color_table = {0x102030, 0x405060, 0x708090};
       layout.pixels = {4, 1, 0, 0, 4, 2, 0, 1};  // bottom row 1, top row 2
       const Picture picture{4, 2, {0x708090, 0x708090, 0x708090, 0x708090, 0x405060, 0x405060, 0x405060, 0x405060}};
       return WithLargeTail(file, BuildBmp(layout), picture);
     },
     4 * 2 * 4, "4 x 2"},
    {"picture_of_four_megabytes_with_a_large_tail",
     [](const fs::path& file) {
       const Picture picture = Hashed(1024, 1024);
       BmpLayout layout;
       layout.width = 1024, layout.height = 1024, layout.bits_per_pixel = 32;
       layout.pixels = PackRows(32, 1024, picture.pixels);
       return WithLargeTail(file, BuildBmp(layout), picture);
     },
     std::size_t(4) << 20, "1024 x 1024"},
};

class BmpMemoryLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(BmpMemoryLimit, TakesThePicturesOwnMemoryAndASmallConstant) {
  const LimitCase& c = GetParam();
  if (!kCanLimitAddressSpace) std::cout << "No limit on the address space under AddressSanitizer\n";
  TempDir dir;
  const std::string file = (dir / "sea.bmp").string();
  const std::optional<Picture> expected = c.make(file);
  EXPECT_EQ(WithAddressSpaceLimit(kSmallConstant + c.own_bytes, [&] { return Outcome(file, expected); }),
            c.outcome);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpMemoryLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Pictures of some tens of megabytes, whose rows take more in the file than
// the small constant: a reader that holds them whole before decoding them
// runs out. Their files are written a row at a time and their pixels
// checked against a function, so that the test frees no large block before
// the load, which the load could take again without growing the address
// space.
constexpr int kLargeWidth = 2560;
constexpr int kLargeHeight = 2048;

std::uint8_t LargeIndex(int x, int y) {
  return std::uint8_t(Hash(std::uint32_t(y * kLargeWidth + x)));
}

Pixel LargeColor(int x, int y) {
  static const std::vector<Pixel> table = DistinctColors(256);
  return table[LargeIndex(x, y)];
}

struct LargeCase {
  const char* name;
  std::uint16_t bits_per_pixel;
  std::uint32_t compression;
  // Appends the bytes of the row of the picture stored at y (0 the bottom
  // row); after the last row, for y == -1, what ends the pixel data.
  void (*row)(int y, Bytes& out);
  Pixel (*expected)(int x, int y);
};

void PrintTo(const LargeCase& c, std::ostream* os) {
  *os << c.name;
}

const LargeCase kLargeCases[] = {
    {"bits_24", 24, 0,
     [](int stored, Bytes& out) {
       for (int x = 0; stored >= 0 && x < kLargeWidth; ++x) {
         const Pixel pixel = Hash(std::uint32_t(kLargeHeight - 1 - stored) * kLargeWidth + x);
         out.insert(out.end(),
                    {std::uint8_t(pixel), std::uint8_t(pixel >> 8), std::uint8_t(pixel >> 16)});
       }
     },
     [](int x, int y) { return Hash(std::uint32_t(y * kLargeWidth + x)) & 0x00FFFFFF; }},
    {"bits_8_with_a_colour_table", 8, 0,
     [](int stored, Bytes& out) {
       for (int x = 0; stored >= 0 && x < kLargeWidth; ++x)
         out.push_back(LargeIndex(x, kLargeHeight - 1 - stored));
     },
     LargeColor},
    // Runs of one pixel each: two bytes a pixel.
    {"run_length_8", 8, 1,
     [](int stored, Bytes& out) {
       if (stored < 0) {
         out.insert(out.end(), {0, 1});
         return;
       }
       for (int x = 0; x < kLargeWidth; ++x)
         out.insert(out.end(), {1, LargeIndex(x, kLargeHeight - 1 - stored)});
       out.insert(out.end(), {0, 0});
     },
     LargeColor},
};

void WriteLarge(const fs::path& file, const LargeCase& c) {
  BmpLayout layout;
  layout.width = kLargeWidth, layout.height = kLargeHeight;
  layout.bits_per_pixel = c.bits_per_pixel, layout.compression = c.compression;
  if (c.bits_per_pixel == 8) layout.color_table = DistinctColors(256);
  std::ofstream out(file, std::ios::binary);
  const Bytes headers = BuildBmp(layout);
  out.write(reinterpret_cast<const char*>(headers.data()), std::streamsize(headers.size()));
  Bytes row;
  for (int stored = 0; stored <= kLargeHeight; ++stored) {
    row.clear();
    c.row(stored < kLargeHeight ? stored : -1, row);
    row.resize(c.compression == 0 ? (row.size() + 3) / 4 * 4 : row.size(), 0);
    out.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size()));
  }
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// How loading ended: the picture's size and the first pixel that differs
// from expected, if one does, or the failure's message.
std::string LoadedAs(const std::string& file, Pixel (*expected)(int x, int y)) {
  TBitmap picture;
  try {
    LoadFromFile(picture, file);
  } catch (const Exception& e) {
    return e.Message();
  }
  const auto shown = Shows(picture, expected);
  return std::to_string(picture.Width()) + " x " + std::to_string(picture.Height()) +
         (shown ? "" : std::string(", ") + shown.message());
}

class BmpLargePicture : public ::testing::TestWithParam<LargeCase> {};

TEST_P(BmpLargePicture, IsDecodedAsItIsReadWithinThePicturesOwnMemory) {
  const LargeCase& c = GetParam();
  TempDir dir;
  const std::string file = (dir / "sea.bmp").string();
  WriteLarge(file, c);
  const std::size_t pixel_bytes = std::size_t(kLargeWidth) * kLargeHeight * sizeof(Pixel);
  EXPECT_EQ(WithAddressSpaceLimit(kSmallConstant + pixel_bytes, [&] { return LoadedAs(file, c.expected); }),
            "2560 x 2048");
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpLargePicture, ::testing::ValuesIn(kLargeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe gives its bytes once and in order, so what the reader leaves in it
// is exactly what it did not read.
struct PipeCase {
  const char* name;
  Bytes (*file)();
  const char* outcome;
  std::size_t left;
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

constexpr std::size_t kTrailer = 100;

Bytes WithTrailer(Bytes bytes) {
  bytes.insert(bytes.end(), kTrailer, 0x5A);
  return bytes;
}

BmpLayout Rows24(int width, int height) {
  BmpLayout layout;
  layout.width = width, layout.height = height;
  layout.pixels = PackRows(24, width, Hashed(width, height).pixels);
  return layout;
}

// 5 × 3 pixels of 24 bits: rows of 15 bytes and a byte of padding.
const PipeCase kPipeCases[] = {
    {"rows_but_the_last_ones_padding", [] { return WithTrailer(BuildBmp(Rows24(5, 3))); }, "5 x 3", 1 + kTrailer},
    {"rows_after_a_gap",
     [] {
       BmpLayout layout = Rows24(5, 3);
       layout.pixel_offset = 14 + 40 + 37;
       return WithTrailer(BuildBmp(layout));
     },
     "5 x 3", 1 + kTrailer},
    {"rows_after_a_colour_table",
     [] {
       BmpLayout layout;
       layout.width = 4, layout.height = 2, layout.bits_per_pixel = 8;
       layout.color_table.assign(256, 0x123456);
       layout.pixels.assign(8, 7);
       return WithTrailer(BuildBmp(layout));
     },
     "4 x 2", kTrailer},
    // A stream of 8 bytes for 4 × 2 pixels is read up to its bound of
    // 4 × 8 + 2 × 2 + 2 = 38 bytes.
    {"run_length_stream_up_to_its_bound",
     [] {
       BmpLayout layout;
       layout.width = 4, layout.height = 2, layout.bits_per_pixel = 8, layout.compression = 1;
       layout.colors_used = 3, layout.color_table = {0x102030, 0x405060, 0x708090};
       layout.pixels = {4, 1, 0, 0, 4, 2, 0, 1};
       return WithTrailer(BuildBmp(layout));
     },
     "4 x 2", kTrailer - (38 - 8)},
    {"file_header_of_no_picture", [] { return WithTrailer(Bytes(14, 'x')); }, "EInvalidGraphic: Bitmap image is not valid",
     kTrailer},
};

class BmpPipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(BmpPipe, IsReadOnlyAsFarAsThePictureNeeds) {
  const PipeCase& c = GetParam();
  BytesInAPipe pipe(c.file());
  EXPECT_EQ(Outcome(pipe.Path(), std::nullopt), c.outcome);
  EXPECT_EQ(pipe.Left().size(), c.left);
}

INSTANTIATE_TEST_SUITE_P(Bmp, BmpPipe, ::testing::ValuesIn(kPipeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace harbor::testing
