#include "harbor/text/ShapedText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>

#include "harbor/text/Characters.h"
#include "harbor/text/Font.h"
#include "harbor/text/FontFallback.h"
#include "harbor/text/GlyphPainter.h"
#include "harbor/text/ShapingLibraries.h"
#include "harbor/text/Utf8.h"

namespace harbor {

namespace {

// 64ths of a pixel, as FreeType and HarfBuzz measure, to whole pixels.
int Floor64(std::int64_t value) { return int(value >= 0 ? value / 64 : -((-value + 63) / 64)); }
int Ceil64(std::int64_t value) { return -Floor64(-value); }

bool Has(FT_Face face, char32_t c) { return FT_Get_Char_Index(face, FT_ULong(c)) != 0; }

// Spaces, digits and punctuation belong to no script of their own: within a
// run they stay in the run's face, as toolkits keep a run of Arabic words
// in one font rather than switching for each space.
bool OfNoScript(char32_t c) {
  const ShapingLibraries& hb = ShapingLibraries::Get();
  return hb.hb_unicode_script(hb.hb_unicode_funcs_get_default(), hb_codepoint_t(c)) ==
         HB_SCRIPT_COMMON;
}

struct FaceRange {
  FT_Face Face;
  std::size_t Start;
  std::size_t Length;
};

// The face of each character: the font's own where it has the character,
// else the first that fontconfig gives; the font's own (its box) where no
// installed font has it.
std::vector<FaceRange> FacesOf(const Font& font, std::string_view utf8) {
  std::vector<FaceRange> ranges;
  FT_Face own = font.Face();
  FontFallback* fallback = font.Fallback();
  std::string_view rest = utf8;
  while (!rest.empty()) {
    const std::size_t at = utf8.size() - rest.size();
    const char32_t c = TakeCodePoint(rest);
    const std::size_t length = utf8.size() - rest.size() - at;
    FT_Face face = own;
    if (!ranges.empty() && BelongsWithPrevious(c) &&
        (Has(ranges.back().Face, c) || !fallback || !fallback->FaceFor(c, font.PixelSize())))
      face = ranges.back().Face;
    else if (!ranges.empty() && OfNoScript(c) && Has(ranges.back().Face, c))
      face = ranges.back().Face;
    else if (!Has(own, c) && fallback)
      if (FT_Face other = fallback->FaceFor(c, font.PixelSize())) face = other;
    if (!ranges.empty() && ranges.back().Face == face)
      ranges.back().Length += length;
    else
      ranges.push_back({face, at, length});
  }
  return ranges;
}

struct RaqmDeleter {
  void operator()(raqm_t* rq) const { ShapingLibraries::Get().raqm_destroy(rq); }
};

raqm_direction_t RaqmDirection(TextDirection direction) {
  switch (direction) {
    case TextDirection::LeftToRight:
      return RAQM_DIRECTION_LTR;
    case TextDirection::RightToLeft:
      return RAQM_DIRECTION_RTL;
    case TextDirection::Auto:
      break;
  }
  return RAQM_DIRECTION_DEFAULT;
}

FT_Int32 LoadFlags(FT_Face face) {
  return FT_LOAD_DEFAULT | (FT_HAS_COLOR(face) ? FT_LOAD_COLOR : 0);
}

}  // namespace

ShapedText::ShapedText(const Font& font, std::string_view utf8, TextDirection direction)
    : font_(font), length_(utf8.size()), ascent_(font.Ascent()), height_(font.TextHeight(utf8)) {
  if (utf8.empty()) return;
  const ShapingLibraries& raqm = ShapingLibraries::Get();
  const std::unique_ptr<raqm_t, RaqmDeleter> rq(raqm.raqm_create());
  if (!rq || !raqm.raqm_set_text_utf8(rq.get(), utf8.data(), utf8.size()) ||
      !raqm.raqm_set_par_direction(rq.get(), RaqmDirection(direction)))
    return;
  const std::string& language = font.Fallback() ? font.Fallback()->Language() : std::string();
  if (!language.empty()) raqm.raqm_set_language(rq.get(), language.c_str(), 0, utf8.size());
  for (const FaceRange& range : FacesOf(font, utf8))
    raqm.raqm_set_freetype_face_range(rq.get(), range.Face, range.Start, range.Length);
  // Advances as the glyphs are drawn: hinted, in whole pixels, so that the
  // digits of the window font keep the one width the layout measures.
  raqm.raqm_set_freetype_load_flags(rq.get(), FT_LOAD_DEFAULT);
  if (!raqm.raqm_layout(rq.get())) return;
  std::size_t count = 0;
  const raqm_glyph_t* glyphs = raqm.raqm_get_glyphs(rq.get(), &count);
  std::int64_t pen = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const raqm_glyph_t& g = glyphs[i];
    const double scale = font.Fallback() ? font.Fallback()->ScaleOf(g.ftface) : 1.0;
    const auto scaled = [scale](int value) { return std::int64_t(std::lround(value * scale)); };
    glyphs_.push_back({g.ftface, g.index, pen + scaled(g.x_offset), scaled(g.y_offset),
                       scaled(g.x_advance), std::size_t(g.cluster), scale});
    pen += scaled(g.x_advance);
  }
  Measure();
}

// The reach of the ink, and the line box of the faces the line uses.
void ShapedText::Measure() {
  std::int64_t pen_end = 0;
  for (const Glyph& glyph : glyphs_) {
    pen_end = std::max(pen_end, glyph.X + glyph.Advance);
    if (FT_Load_Glyph(glyph.Face, glyph.Index, LoadFlags(glyph.Face))) continue;
    const FT_Glyph_Metrics& m = glyph.Face->glyph->metrics;
    const int ink_left = Floor64(glyph.X + std::lround(m.horiBearingX * glyph.Scale));
    const int ink_right = ink_left + Ceil64(std::lround(m.width * glyph.Scale));
    left_ = std::min(left_, ink_left);
    right_ = std::max(right_, ink_right);
    if (glyph.Face != font_.Face()) {
      const FT_Size_Metrics& size = glyph.Face->size->metrics;
      const int above = Ceil64(std::lround(size.ascender * glyph.Scale));
      const int below = Ceil64(std::lround(-size.descender * glyph.Scale));
      const int descent = std::max(height_ - ascent_, below);
      ascent_ = std::max(ascent_, above);
      height_ = ascent_ + descent;
    }
  }
  right_ = std::max(right_, Ceil64(pen_end));
}

std::vector<std::int64_t> ShapedText::AdvanceAtBytes() const {
  std::vector<std::int64_t> advances(length_, 0);
  for (const Glyph& glyph : glyphs_)
    if (glyph.Cluster < length_) advances[glyph.Cluster] += glyph.Advance;
  return advances;
}

std::vector<std::size_t> ShapedText::ClusterStarts() const {
  std::vector<std::size_t> starts;
  for (const Glyph& glyph : glyphs_) starts.push_back(glyph.Cluster);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

// Ink that reaches left of the pen's start is drawn too, the line moved
// right by it, so that a line's box holds all of its ink.
void ShapedText::Draw(TBitmap& target, int x, int y, TColor color, const TRect& clip) const {
  if (glyphs_.empty()) return;
  const TRect area = Bounds(x, y, Width(), height_).Intersect(clip).Intersect(target.BoundsRect());
  if (area.IsEmpty()) return;
  const Pixel ink = PixelFromColor(ColorToRGB(color));
  const std::int64_t origin = std::int64_t(x - left_) * 64;
  const int baseline = y + ascent_;
  for (const Glyph& glyph : glyphs_) {
    if (FT_Load_Glyph(glyph.Face, glyph.Index, LoadFlags(glyph.Face) | FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot slot = glyph.Face->glyph;
    const int left = Floor64(origin + glyph.X) + int(std::lround(slot->bitmap_left * glyph.Scale));
    const int top = baseline - Floor64(glyph.Y) - int(std::lround(slot->bitmap_top * glyph.Scale));
    PaintGlyph(target, slot->bitmap, left, top, glyph.Scale, ink, area);
  }
  target.Changed();
}

}  // namespace harbor
