/*
 * Opens a FreeType face at a fixed pixel size and measures or draws single lines of UTF-8 with it.
 * Measuring and drawing share one layout walk, so a measured width matches what is drawn. Drawing
 * walks the text twice: first without rendering, to learn how far the ink reaches, then rendering
 * each glyph and blending its coverage into the clipped line box. The walk loads glyphs into the
 * face's single slot, so even const calls change shared state and must not overlap on one font.
 */
#include "harbor/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>

#include "harbor/core/Exceptions.h"
#include "harbor/text/Utf8.h"

namespace harbor {

namespace {

// FreeType's sizes are in 64ths of a pixel; a line box takes whole pixels,
// rounded up, as text libraries lay lines out.
int CeilPixels(FT_Pos value) { return int((value + 63) >> 6); }

// FreeType returns null here when built without its message table, so the number stands in.
std::string FreeTypeError(FT_Error error) {
  const char* text = FT_Error_String(error);
  return text ? text : "error " + std::to_string(error);
}

// Straight alpha over an opaque destination, rounded to nearest.
Pixel Blend(Pixel dst, Pixel color, std::uint32_t alpha) {
  // The loop covers three channels, so the top byte stays 0. With d 0, c 255 and alpha 128, (0 +
  // 32640 + 127) / 255 gives 128.
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t d = (dst >> shift) & 0xFF;
    const std::uint32_t c = (color >> shift) & 0xFF;
    out |= ((d * (255 - alpha) + c * alpha + 127) / 255) << shift;
  }
  return out;
}

// Blends one rendered glyph's coverage at (left, top) of target, inside area.
void BlendGlyph(TBitmap& target, const FT_Bitmap& coverage, int left, int top, Pixel color,
                const TRect& area) {
  // Clipping first keeps row[x - left] and out[x] inside their buffers, as long as area lies
  // within target.
  const TRect ink = Bounds(left, top, int(coverage.width), int(coverage.rows)).Intersect(area);
  for (int y = ink.Top; y < ink.Bottom; ++y) {
    const unsigned char* row = coverage.buffer + std::ptrdiff_t(y - top) * coverage.pitch;
    Pixel* out = target.ScanLine(y);
    for (int x = ink.Left; x < ink.Right; ++x)
      if (const std::uint32_t alpha = row[x - left]) out[x] = Blend(out[x], color, alpha);
  }
}

}  // namespace

Font::Font(FT_Library library, FT_Face face, std::string path, int pixel_size)
    : library_(library), face_(face), path_(std::move(path)), pixel_size_(pixel_size) {
  const FT_Fixed scale = face_->size->metrics.y_scale;
  // Scalable faces give design units that the scale turns into 64ths of a pixel; for the others
  // the chosen size's own metrics are used. The descender is normally negative, so subtracting it
  // adds the depth.
  if (FT_IS_SCALABLE(face_)) {
    ascent_ = CeilPixels(FT_MulFix(face_->ascender, scale));
    height_ = CeilPixels(FT_MulFix(face_->ascender - face_->descender, scale));
    line_skip_ = CeilPixels(FT_MulFix(face_->height, scale));
  } else {
    ascent_ = CeilPixels(face_->size->metrics.ascender);
    height_ = CeilPixels(face_->size->metrics.ascender - face_->size->metrics.descender);
    line_skip_ = CeilPixels(face_->size->metrics.height);
  }
}

Font::~Font() {
  // The face goes first: closing the library also destroys the faces still open in it.
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

std::unique_ptr<Font> Font::Open(const std::string& family, int pixel_size) {
  return OpenFile(FindFontFile(family), pixel_size);
}

std::unique_ptr<Font> Font::OpenFile(const FontFile& file, int pixel_size) {
  if (pixel_size < 1 || pixel_size > kMaxPixelSize)
    throw Exception("Invalid font size: " + std::to_string(pixel_size));
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library))
    throw Exception("The text library could not start: " + FreeTypeError(error));
  FT_Face face = nullptr;
  FT_Error error = FT_New_Face(library, file.Path.c_str(), file.Index, &face);
  if (!error) error = FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size));
  if (error) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    throw Exception("The font file \"" + file.Path + "\" could not be opened: " +
                    FreeTypeError(error));
  }
  return std::unique_ptr<Font>(new Font(library, face, file.Path, pixel_size));
}

// A glyph the face cannot load takes no room and shows nothing, as a
// missing character would.
template <class Place>
Font::Reach Font::Walk(std::string_view utf8, bool render, Place place) const {
  const FT_Int32 flags = FT_LOAD_DEFAULT | (render ? FT_LOAD_RENDER : 0);
  const bool kerning = FT_HAS_KERNING(face_);
  Reach reach;
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  while (!utf8.empty()) {
    const FT_UInt glyph = FT_Get_Char_Index(face_, FT_ULong(TakeCodePoint(utf8)));
    // Glyph 0 is the missing character, and previous is also 0 at the start of the line; neither
    // is kerned.
    if (kerning && previous && glyph) {
      FT_Vector delta{};
      if (!FT_Get_Kerning(face_, previous, glyph, FT_KERNING_DEFAULT, &delta)) pen += delta.x;
    }
    previous = glyph;
    if (FT_Load_Glyph(face_, glyph, flags)) continue;
    const FT_GlyphSlot slot = face_->glyph;
    const int x = int(pen >> 6);
    const int ink_left = x + int(slot->metrics.horiBearingX >> 6);
    const int ink_right = ink_left + CeilPixels(slot->metrics.width);
    pen += slot->advance.x;
    // Both sides start at 0, so Left is never positive, and a line of spaces still has its advance
    // as width.
    reach.Left = std::min(reach.Left, ink_left);
    reach.Right = std::max({reach.Right, ink_right, CeilPixels(pen)});
    // The slot is overwritten by the next load, so place must use it at once.
    place(x, *slot);
  }
  return reach;
}

int Font::TextHeight(std::string_view) const { return height_; }

int Font::TextWidth(std::string_view utf8) const {
  const Reach reach = Walk(utf8, false, [](int, const FT_GlyphSlotRec&) {});
  return reach.Right - reach.Left;
}

int Font::LineHeight() const { return line_skip_; }

// Ink that reaches left of the pen's start is drawn too, the line moved
// right by it, so that a line's box holds all of its ink.
void Font::DrawText(TBitmap& target, int x, int y, std::string_view utf8, TColor color,
                    const TRect& clip) const {
  if (utf8.empty()) return;
  const Reach reach = Walk(utf8, false, [](int, const FT_GlyphSlotRec&) {});
  const TRect area = Bounds(x, y, reach.Right - reach.Left, height_)
                         .Intersect(clip)
                         .Intersect(target.BoundsRect());
  if (area.IsEmpty()) return;
  const Pixel ink = PixelFromColor(ColorToRGB(color));
  // With x 10 and ink reaching 2 left of the pen's start, reach.Left is -2 and the pen starts at
  // 12.
  const int origin = x - reach.Left;
  Walk(utf8, true, [&](int pen, const FT_GlyphSlotRec& slot) {
    BlendGlyph(target, slot.bitmap, origin + pen + slot.bitmap_left, y + ascent_ - slot.bitmap_top,
               ink, area);
  });
  target.Changed();
}

}  // namespace harbor
