// The committed sample pictures keep their rules, are still what
// make_samples draws, and the rule checks themselves notice broken pictures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "assets/PictureChecks.h"

namespace harbor::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Holds the two sample BMP pictures to three promises: the committed files pass the picture
// checks, they match byte for byte what the make_samples program draws afresh, and damaged copies
// make the checks report the damage. The assets folder is found through SEA_SOURCE_DIR, or under
// the working directory when that is unset. Pictures are loaded whole into byte vectors, and the
// damage is done to copies in memory, not to the files. A table of breakages drives a single loop
// that breaks a copy, runs the matching check and looks for the expected message.
std::filesystem::path AssetsDir() {
  const char* root = std::getenv("SEA_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "assets";
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that can't be opened fails the test here without stopping it: the result is then empty,
  // which the picture checks report as too short.
  EXPECT_TRUE(in) << "cannot open " << path;
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SamplePictures, CommittedSeaKeepsItsRules) {
  EXPECT_THAT(CheckSeaPicture(ReadFile(AssetsDir() / "sea.bmp")), IsEmpty());
}

TEST(SamplePictures, CommittedShipKeepsItsRules) {
  EXPECT_THAT(CheckShipPicture(ReadFile(AssetsDir() / "ship.bmp")), IsEmpty());
}

// Where two BMP files of the same layout first differ, as a pixel.
std::string FirstDifference(const Bytes& made, const Bytes& committed) {
  // std::mismatch below gets no end for its second range, so unequal sizes must be dealt with
  // first or it could read past the committed bytes.
  if (made.size() != committed.size()) {
    return "sizes differ: " + std::to_string(made.size()) + " drawn, " +
           std::to_string(committed.size()) + " committed";
  }
  const auto [at, unused] = std::mismatch(made.begin(), made.end(), committed.begin());
  if (at == made.end()) return "";
  const auto offset = static_cast<std::size_t>(at - made.begin());
  if (offset < 54) return "headers differ at byte " + std::to_string(offset);
  // The headers are equal from here on, so the size read from one file holds for both. Two bytes
  // are enough, low byte first: 327 is stored as 71, 1, and 71 + 1 * 256 = 327.
  const auto width = static_cast<std::size_t>(made[18] | made[19] << 8);
  const auto height = static_cast<std::size_t>(made[22] | made[23] << 8);
  // Rows are padded to a multiple of four bytes: 327 pixels take 981 bytes and a stride of 984. A
  // difference in the three padding bytes would come out as column 327, one past the last pixel.
  const std::size_t stride = (width * 3 + 3) / 4 * 4;
  const std::size_t row_from_bottom = (offset - 54) / stride;
  return "first differing pixel: column " + std::to_string((offset - 54) % stride / 3) + ", row " +
         std::to_string(height - 1 - row_from_bottom);
}

TEST(SamplePictures, CommittedCopiesAreWhatMakeSamplesDraws) {
  const auto out =
      std::filesystem::temp_directory_path() / ("sea-samples-" + std::to_string(::getpid()));
  // The process id keeps concurrent runs apart, and a folder left over under the same id is
  // cleared so that no old picture gets compared.
  std::filesystem::remove_all(out);
  // The quotes keep a path with spaces in it a single argument for the shell.
  const std::string command = std::string("'") + SEA_MAKE_SAMPLES + "' '" + out.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"sea.bmp", "ship.bmp"}) {
    EXPECT_EQ(FirstDifference(ReadFile(out / name), ReadFile(AssetsDir() / name)), "")
        << name << ": run make_samples assets/ and commit the result if the change is meant";
  }
  std::filesystem::remove_all(out);
}

// Broken copies of the committed pictures, each with the rule it must trip.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  // Low byte first, as BMP stores its numbers: 1000 becomes 232, 3, 0, 0. The vector must already
  // reach byte at + 3.
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Rows in the file run bottom-up; (x, y) counts y from the top.
void PutPixel(Bytes& b, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t bl) {
  // The size comes from the picture's own header, which must still be intact here. In the ship, 78
  // rows high, pixel (0, 77) lands at byte 54, the first one stored.
  const int width = b[18] | b[19] << 8;
  const int height = b[22] | b[23] << 8;
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t at =
      54 + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
  // BMP keeps a pixel as blue, green, red.
  b[at] = bl;
  b[at + 1] = g;
  b[at + 2] = r;
}

// Done to the ship's top row, 13, this leaves 14 as the first row with paint, breaking the extent
// rule with the headers intact.
void PaintRowWhite(Bytes& b, int y) {
  for (int x = 0; x < (b[18] | b[19] << 8); ++x) PutPixel(b, x, y, 255, 255, 255);
}

enum class Picture { kSea, kShip };

// Break edits a copy in place. Reported need only be part of one message, so a case may trip other
// rules too.
struct Breakage {
  const char* What;
  Picture Of;
  std::function<void(Bytes&)> Break;
  const char* Reported;
};

const std::vector<Breakage>& Breakages() {
  // The near-white cases, 254 in one channel or 250 in all three, pin down that white is matched
  // exactly.
  static const std::vector<Breakage> cases{
      {"wrong magic", Picture::kShip, [](Bytes& b) { b[1] = 'A'; }, "\"BM\""},
      {"size field", Picture::kShip, [](Bytes& b) { Put32(b, 2, 1000); }, "file size field"},
      {"pixel offset", Picture::kSea, [](Bytes& b) { Put32(b, 10, 58); }, "pixel offset is 54"},
      {"longer info header", Picture::kShip, [](Bytes& b) { Put32(b, 14, 108); }, "40 bytes"},
      {"width", Picture::kShip, [](Bytes& b) { Put32(b, 18, 161); }, "width is 160"},
      {"top-down rows", Picture::kSea,
       [](Bytes& b) { Put32(b, 22, static_cast<std::uint32_t>(-245)); }, "found -245"},
      {"planes", Picture::kShip, [](Bytes& b) { Put16(b, 26, 2); }, "plane count"},
      {"32 bits per pixel", Picture::kSea, [](Bytes& b) { Put16(b, 28, 32); }, "24 bits per pixel"},
      {"run-length", Picture::kShip, [](Bytes& b) { Put32(b, 30, 1); }, "compression"},
      {"image size field", Picture::kShip, [](Bytes& b) { Put32(b, 34, 7); }, "image size field"},
      {"colour table", Picture::kSea, [](Bytes& b) { Put32(b, 46, 16); }, "colour count"},
      {"cut short", Picture::kShip, [](Bytes& b) { b.pop_back(); }, "padded rows"},
      {"trailing data", Picture::kSea, [](Bytes& b) { b.push_back(0); }, "padded rows"},
      {"headers cut", Picture::kShip, [](Bytes& b) { b.resize(53); }, "too short"},
      {"no bytes", Picture::kSea, [](Bytes& b) { b.clear(); }, "too short"},
      {"the sea's size", Picture::kShip, [](Bytes& b) { b = ReadFile(AssetsDir() / "sea.bmp"); },
       "width is 160"},
      {"key pixel", Picture::kShip, [](Bytes& b) { PutPixel(b, 1, 1, 0, 0, 0); }, "pixel (1, 1)"},
      {"bottom-left near white", Picture::kShip,
       [](Bytes& b) { PutPixel(b, 0, 77, 255, 255, 254); }, "bottom-left"},
      {"paint in column 0", Picture::kShip, [](Bytes& b) { PutPixel(b, 0, 30, 9, 9, 9); },
       "columns 0..158"},
      {"paint in column 159", Picture::kShip, [](Bytes& b) { PutPixel(b, 159, 30, 9, 9, 9); },
       "columns 1..159"},
      {"paint in row 51", Picture::kShip, [](Bytes& b) { PutPixel(b, 80, 51, 250, 250, 250); },
       "rows 13..51"},
      {"ship lower than row 13", Picture::kShip, [](Bytes& b) { PaintRowWhite(b, 13); },
       "rows 14..50"},
      {"horizon a row lower", Picture::kSea,
       [](Bytes& b) {
         for (int x = 0; x < 327; ++x) {
           // Row 133 starts at 54 + 111 * 984, and the row below it in the picture lies 984 bytes
           // earlier. Copying 133 over 134 moves the sharp edge to between 134 and 135.
           const std::size_t at = 54 + static_cast<std::size_t>(245 - 1 - 133) * 984 + x * 3;
           for (int c = 0; c < 3; ++c) b[at - 984 + c] = b[at + c];
         }
       },
       "row 135"},
      {"upside down", Picture::kSea,
       [](Bytes& b) {
         for (int y = 0; y < 245 / 2; ++y) {
           // Rows y and 244 - y trade places, and the middle row, 122, stays. The edge between 133
           // and 134 ends up between 110 and 111 and is named by its lower row, 111.
           std::swap_ranges(b.begin() + 54 + y * 984, b.begin() + 54 + (y + 1) * 984,
                            b.begin() + 54 + (244 - y) * 984);
         }
       },
       "row 111"},
  };
  return cases;
}

TEST(PictureChecks, EachBrokenRuleIsReported) {
  const Bytes sea = ReadFile(AssetsDir() / "sea.bmp");
  const Bytes ship = ReadFile(AssetsDir() / "ship.bmp");
  for (const Breakage& c : Breakages()) {
    // A new copy for each case keeps one breakage from leaking into the next.
    Bytes broken = c.Of == Picture::kSea ? sea : ship;
    c.Break(broken);
    const auto failures =
        c.Of == Picture::kSea ? CheckSeaPicture(broken) : CheckShipPicture(broken);
    EXPECT_THAT(failures, Contains(HasSubstr(c.Reported))) << c.What;
  }
}

}  // namespace
}  // namespace harbor::testing
