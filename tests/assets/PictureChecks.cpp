/*
 * Checks the raw bytes of a BMP file against fixed rules for the sea and the ship picture and
 * collects a readable line for each rule found broken. Both entry points work in two stages: the
 * headers and the total size are compared with the expected layout, and only if that adds no
 * failure are pixels read through a small view over the same bytes. The sea is then searched for
 * its horizon, and the ship for the extent of its non-white pixels. The failure list is passed by
 * reference through the stages, so messages come out in the order of the checks.
 */
#include "assets/PictureChecks.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace harbor::testing {
namespace {

constexpr std::size_t kPixelOffset = 54;
constexpr int kSeaWidth = 327;
constexpr int kSeaHeight = 245;
// The first row below the horizon: rows 0..133 lie above it and rows 134..244, 111 of them, below.
constexpr int kHorizon = 134;
constexpr int kShipWidth = 160;
constexpr int kShipHeight = 78;

struct Rgb {
  int R;
  int G;
  int B;
  bool IsWhite() const { return R == 255 && G == 255 && B == 255; }
  int Brightness() const { return R + G + B; }
};

// The sum over the three channels, from 0 for equal colours to 765 between black and white.
int Difference(Rgb a, Rgb b) {
  return std::abs(a.R - b.R) + std::abs(a.G - b.G) + std::abs(a.B - b.B);
}

// Each byte is widened before its shift, so a high top byte stays unsigned. The caller must make
// sure that at + 3 lies inside the span.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Pixels of a file whose headers have passed, rows counted from the top.
class Pixels {
 public:
  // The view keeps the span and copies no pixels, so the bytes must outlive it.
  Pixels(std::span<const std::uint8_t> bmp, int width, int height)
      : bmp_(bmp), height_(height), stride_((static_cast<std::size_t>(width) * 3 + 3) / 4 * 4) {}

  // Nothing is range-checked here: x and y must lie inside the picture. In the sea, row 244 starts
  // at byte 54 and row 0 at 54 + 244 * 984 = 240150.
  Rgb At(int x, int y) const {
    const std::size_t at = kPixelOffset + static_cast<std::size_t>(height_ - 1 - y) * stride_ +
                           static_cast<std::size_t>(x) * 3;
    return {bmp_[at + 2], bmp_[at + 1], bmp_[at]};
  }

 private:
  std::span<const std::uint8_t> bmp_;
  int height_;
  std::size_t stride_;
};

// The 64-bit parameter takes a full unsigned header field as well as a negative height, so the
// message shows either as it was read.
void Expect(std::vector<std::string>& failures, bool kept, const std::string& rule,
            std::int64_t found) {
  if (!kept) failures.push_back(rule + " (found " + std::to_string(found) + ")");
}

// Only when the layout is exactly as expected are the pixels read, so a
// broken header can't lead the check outside the bytes.
std::optional<Pixels> CheckHeaders(std::span<const std::uint8_t> bmp, int width, int height,
                                   std::vector<std::string>& failures) {
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t pixel_bytes = stride * static_cast<std::size_t>(height);
  // The fields below reach up to byte 49, so a file shorter than its headers has to be turned away
  // before the first of them is read.
  if (bmp.size() < kPixelOffset) {
    failures.push_back("file too short for its headers (" + std::to_string(bmp.size()) + " bytes)");
    return std::nullopt;
  }
  // Remembering the count lets the end of the function tell failures added here from those already
  // in the list.
  const std::size_t before = failures.size();
  if (bmp[0] != 'B' || bmp[1] != 'M') failures.push_back("file does not begin \"BM\"");
  Expect(failures, U32(bmp, 2) == bmp.size(), "file size field equals the file's size",
         U32(bmp, 2));
  Expect(failures, U32(bmp, 10) == kPixelOffset, "pixel offset is 54", U32(bmp, 10));
  Expect(failures, U32(bmp, 14) == 40, "info header is 40 bytes", U32(bmp, 14));
  // Width and height are signed in a BMP; a negative height, which means rows stored top-down,
  // must show up as such and not as a huge number.
  const auto file_width = static_cast<std::int32_t>(U32(bmp, 18));
  const auto file_height = static_cast<std::int32_t>(U32(bmp, 22));
  Expect(failures, file_width == width, "width is " + std::to_string(width), file_width);
  Expect(failures, file_height == height,
         "height is " + std::to_string(height) + ", positive (rows bottom-up)", file_height);
  Expect(failures, U16(bmp, 26) == 1, "plane count is 1", U16(bmp, 26));
  Expect(failures, U16(bmp, 28) == 24, "24 bits per pixel", U16(bmp, 28));
  Expect(failures, U32(bmp, 30) == 0, "compression is 0 (none)", U32(bmp, 30));
  // An uncompressed BMP may leave this field 0. Otherwise it must count the padded rows: 480 * 78
  // = 37440 for the ship, 984 * 245 = 241080 for the sea.
  Expect(failures, U32(bmp, 34) == 0 || U32(bmp, 34) == pixel_bytes,
         "image size field is 0 or " + std::to_string(pixel_bytes), U32(bmp, 34));
  Expect(failures, U32(bmp, 46) == 0, "colour count is 0 (no colour table)", U32(bmp, 46));
  Expect(
      failures, bmp.size() == kPixelOffset + pixel_bytes,
      "file is " + std::to_string(kPixelOffset + pixel_bytes) + " bytes: headers and padded rows",
      static_cast<std::int64_t>(bmp.size()));
  if (failures.size() != before) return std::nullopt;
  return Pixels(bmp, width, height);
}

// The mean change from one row to the next, across the whole width.
int RowEdge(const Pixels& pixels, int width, int y) {
  long total = 0;
  // Needs y of at least 1, since the row above is read as well.
  for (int x = 0; x < width; ++x) total += Difference(pixels.At(x, y - 1), pixels.At(x, y));
  return static_cast<int>(total / width);
}

void CheckHorizon(const Pixels& pixels, std::vector<std::string>& failures) {
  constexpr int kWidth = kSeaWidth;
  constexpr int kHeight = kSeaHeight;
  // Row 0 has no row above it, so the search starts with the edge into row 1. The strict
  // comparison below keeps the uppermost row when edges tie.
  int strongest = 1;
  int strongest_edge = RowEdge(pixels, kWidth, 1);
  for (int y = 2; y < kHeight; ++y) {
    const int edge = RowEdge(pixels, kWidth, y);
    if (edge > strongest_edge) {
      strongest = y;
      strongest_edge = edge;
    }
  }
  if (strongest != kHorizon) {
    failures.push_back("the sharpest change between rows is at row " + std::to_string(strongest) +
                       ", not at the horizon, row 134");
  }
  // A horizon runs the whole width, not just where the edge is strong on average.
  constexpr int kSharp = 48;
  for (int x = 0; x < kWidth; ++x) {
    if (Difference(pixels.At(x, kHorizon - 1), pixels.At(x, kHorizon)) < kSharp) {
      failures.push_back("no horizon between rows 133 and 134 in column " + std::to_string(x));
      // One column is enough to report; going on could add a line for each of the 327.
      break;
    }
  }
  long sky = 0;
  long sea = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) (y < kHorizon ? sky : sea) += pixels.At(x, y).Brightness();
  }
  // Dividing by 134 and 111 rows gives the mean brightness of a row in each part. Rows are equally
  // wide, so the unequal heights are what has to be evened out.
  if (sky / kHorizon <= sea / (kHeight - kHorizon)) {
    failures.push_back("the part above the horizon is not brighter than the part below it");
  }
}

void CheckShipExtent(const Pixels& pixels, std::vector<std::string>& failures) {
  constexpr int kWidth = kShipWidth;
  constexpr int kHeight = kShipHeight;
  // The limits start inside out, so the first painted pixel sets all four. A wholly white picture
  // leaves columns 160..-1 and rows 78..-1 and fails the comparison.
  int left = kWidth;
  int right = -1;
  int top = kHeight;
  int bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (pixels.At(x, y).IsWhite()) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (left != 1 || right != 158 || top != 13 || bottom != 50) {
    failures.push_back("the ship spans columns " + std::to_string(left) + ".." +
                       std::to_string(right) + ", rows " + std::to_string(top) + ".." +
                       std::to_string(bottom) + "; expected columns 1..158, rows 13..50");
  }
  // Paint on either key pixel also stretches the extent, but a line of its own says which pixel is
  // at fault.
  if (!pixels.At(1, 1).IsWhite()) failures.push_back("pixel (1, 1), the key colour, is not white");
  if (!pixels.At(0, kHeight - 1).IsWhite()) {
    failures.push_back("the bottom-left pixel, the key colour, is not white");
  }
}

}  // namespace

std::vector<std::string> CheckSeaPicture(std::span<const std::uint8_t> bmp) {
  std::vector<std::string> failures;
  // A failed header check returns no view, so the result then holds header failures alone.
  if (const auto pixels = CheckHeaders(bmp, kSeaWidth, kSeaHeight, failures))
    CheckHorizon(*pixels, failures);
  return failures;
}

std::vector<std::string> CheckShipPicture(std::span<const std::uint8_t> bmp) {
  std::vector<std::string> failures;
  if (const auto pixels = CheckHeaders(bmp, kShipWidth, kShipHeight, failures))
    CheckShipExtent(*pixels, failures);
  return failures;
}

}  // namespace harbor::testing
