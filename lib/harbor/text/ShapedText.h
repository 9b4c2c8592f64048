#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/Rect.h"

struct FT_FaceRec_;

namespace harbor {

class Font;
class FontFallback;

// The paragraph's direction: from its first strong character, as the
// Unicode bidirectional algorithm takes it where none is given, or given.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

// One line of text as it is shown, laid out by the libraries made for each
// step: each character in its font's face (the font's own, or for what it
// lacks one that fontconfig gives, FontFallback), the runs of one face,
// script and direction shaped by HarfBuzz and ordered by the Unicode
// bidirectional algorithm (libraqm, on HarfBuzz and FriBidi), and drawn
// glyph by glyph with FreeType, colour glyphs in their colours.
class ShapedText {
 public:
  // A glyph as shown, in visual order: its face and index there, its
  // place from the line's start in 64ths of a pixel, the byte of the text
  // its cluster starts at, and the scale its face is drawn at.
  struct Glyph {
    FT_FaceRec_* Face;
    unsigned Index;
    std::int64_t X;  // pen position plus the glyph's offset
    std::int64_t Y;  // offset up from the baseline
    std::int64_t Advance;
    std::size_t Cluster;
    double Scale;
  };

  ShapedText(const Font& font, std::string_view utf8, TextDirection direction = TextDirection::Auto);

  const std::vector<Glyph>& Glyphs() const { return glyphs_; }
  // The line's reach from where its pen starts: from its leftmost ink,
  // which may lie left of the start, to the further of its rightmost ink
  // and its last advance.
  int Width() const { return right_ - left_; }
  // The line box: above the baseline, and in all; the font's own, or taller
  // where a face it falls back on is.
  int Ascent() const { return ascent_; }
  int Height() const { return height_; }

  // Each cluster's advance, in 64ths of a pixel, at the byte of the text
  // it starts at; 0 at the bytes inside a cluster. For adding up the width
  // of a part of the text in logical order, as wrapping does.
  std::vector<std::int64_t> AdvanceAtBytes() const;
  // Where clusters start, in logical order: the places a line may be cut
  // without cutting a character apart from its marks.
  std::vector<std::size_t> ClusterStarts() const;

  // Blends the line onto target with its line box's top-left corner at (x,
  // y). Only pixels inside both clip and the picture change.
  void Draw(TBitmap& target, int x, int y, TColor color, const TRect& clip) const;

 private:
  void Measure();

  const Font& font_;
  std::size_t length_;
  std::vector<Glyph> glyphs_;
  int left_ = 0;
  int right_ = 0;
  int ascent_ = 0;
  int height_ = 0;
};

}  // namespace harbor
