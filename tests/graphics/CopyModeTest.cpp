// Every way of putting pixels down combines them with the destination by the
// surface's copy mode.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/Pictures.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/CopyMode.h"
#include "harbor/graphics/Rect.h"

namespace harbor::testing {
namespace {

using testing::PrintTo;

// Between them kS and kD hold the four possible pairs of a source bit and a destination bit: 0xF0
// over 0xAA alone has 1/1, 1/0, 0/1 and 0/0. Two modes that combine bits differently therefore
// can't give the same result here. Keep that property if the values change.
constexpr Pixel kS = 0x00F0CC33;
constexpr Pixel kD = 0x00AA55F0;
constexpr Pixel kAll = 0x00FFFFFF;

// The mask clears the top byte that ~ would set, since the expected pixels have zero there.
Pixel Not(Pixel p) { return ~p & kAll; }

struct ModeCase {
  std::string name;
  TCopyMode mode;
  // Works out the expected pixel independently of the drawing code. It is a plain function
  // pointer, so the lambdas in the table can't capture anything.
  Pixel (*result)(Pixel source, Pixel destination);
};

// An example: SourceAndNotDestination on kS and kD is 0xF0CC33 & 0x55AA0F, which is 0x508803.
// Entries that ignore an argument also check that the unused side has no influence.
const ModeCase kModes[] = {
    {"SrcCopy", cmSrcCopy, [](Pixel s, Pixel) { return s; }},
    {"Blackness", cmBlackness, [](Pixel, Pixel) { return Pixel(0); }},
    {"Whiteness", cmWhiteness, [](Pixel, Pixel) { return kAll; }},
    {"DstInvert", cmDstInvert, [](Pixel, Pixel d) { return Not(d); }},
    {"NotSrcCopy", cmNotSrcCopy, [](Pixel s, Pixel) { return Not(s); }},
    {"SrcAnd", cmSrcAnd, [](Pixel s, Pixel d) { return s & d; }},
    {"SrcInvert", cmSrcInvert, [](Pixel s, Pixel d) { return s ^ d; }},
    {"SrcPaint", cmSrcPaint, [](Pixel s, Pixel d) { return s | d; }},
    {"SourceAndNotDestination", TCopyMode(0x00440328), [](Pixel s, Pixel d) { return s & Not(d); }},
    {"NotSourceOrDestination", TCopyMode(0x00BB0226), [](Pixel s, Pixel d) { return Not(s) | d; }},
    {"PatternIsWhite", TCopyMode(0x00F00021), [](Pixel, Pixel) { return kAll; }},
};

enum class Path { CopyEqual, CopyStretched, DrawOpaque, DrawKeyed };

struct PathCase {
  std::string name;
  Path path;
};

const PathCase kPaths[] = {{"CopyEqual", Path::CopyEqual},
                           {"CopyStretched", Path::CopyStretched},
                           {"DrawOpaque", Path::DrawOpaque},
                           {"DrawKeyed", Path::DrawKeyed}};

class CopyModes : public ::testing::TestWithParam<std::tuple<ModeCase, PathCase>> {};

// The source is one pixel kS and one key pixel; the destination is three
// pixels of kD. Column 0 receives kS, column 1 the key pixel (untouched when
// keyed), column 2 lies outside the source for the copies (white) and is
// untouched by the draws.
TEST_P(CopyModes, CombineSourceAndDestination) {
  const auto& [mode, path] = GetParam();
  const Image source_image = Image::Made(2, 1, [](int x, int) { return x == 0 ? kS : kKey; });
  auto source = MakePicture(source_image);
  auto surface = MakePicture(Image::Made(3, 1, [](int, int) { return kD; }));
  // The mode is set on the canvas that receives the pixels; the source canvas keeps its own.
  surface->Canvas().SetCopyMode(mode.mode);
  const Pixel with_source = mode.result(kS, kD);
  const Pixel with_key = mode.result(kKey, kD);
  const Pixel with_white = mode.result(kWhitePixel, kD);
  // As it stands this is the result of the keyed draw; the other paths replace the pixels below.
  Image expected{3, 1, {with_source, kD, kD}};
  switch (path.path) {
    case Path::CopyEqual:
      surface->Canvas().CopyRect(Rect(0, 0, 3, 1), source->Canvas(), Rect(0, 0, 3, 1));
      // The source rectangle is 3 wide but the picture only 2, so the third column reads white,
      // and that white goes through the mode like a real pixel.
      expected.pixels = {with_source, with_key, with_white};
      break;
    case Path::CopyStretched:
      // Halving (-1..5) samples source columns 0, 2 and 4.
      surface->Canvas().CopyRect(Rect(0, 0, 3, 1), source->Canvas(), Rect(-1, 0, 5, 1));
      // Source column 0 is kS, while 2 and 4 lie outside and count as white. The key pixel in
      // column 1 is never sampled.
      expected.pixels = {with_source, with_white, with_white};
      break;
    case Path::DrawOpaque:
      surface->Canvas().Draw(0, 0, *source);
      // A draw ends with its picture, so column 2 is not combined with white as it is for the
      // copies.
      expected.pixels = {with_source, with_key, kD};
      break;
    case Path::DrawKeyed:
      // The key is tested before the mode is applied: column 1 stays kD even for Blackness or
      // DstInvert, which would change it whatever the source.
      source->SetTransparent(true);
      source->SetTransparentColor(ColorFromPixel(kKey));
      surface->Canvas().Draw(0, 0, *source);
      break;
  }
  EXPECT_TRUE(SameImage(Image::Of(*surface), expected));
}

// Pairs the 11 modes with the 4 paths, giving 44 tests.
INSTANTIATE_TEST_SUITE_P(Modes, CopyModes,
                         ::testing::Combine(::testing::ValuesIn(kModes), ::testing::ValuesIn(kPaths)),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace harbor::testing
