/*
 * Opens a face in a FreeType library of its own, works out the line's measures once, and leaves
 * measuring and drawing of text to a ShapedText built afresh for each call. The pixel size has to
 * be set before the constructor runs, since it reads the face's scaled metrics. From then on the
 * Font owns both the face and the library.
 */
#include "harbor/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "harbor/core/Exceptions.h"
#include "harbor/text/ShapedText.h"

namespace harbor {

namespace {

// FreeType's sizes are in 64ths of a pixel; a line box takes whole pixels,
// rounded up, as text libraries lay lines out.
int CeilPixels(FT_Pos value) { return int((value + 63) >> 6); }

std::string FreeTypeError(FT_Error error) {
  const char* text = FT_Error_String(error);
  return text ? text : "error " + std::to_string(error);
}

}  // namespace

Font::Font(FT_Library library, FT_Face face, std::string path, int pixel_size,
           FontFallback* fallback)
    : library_(library),
      face_(face),
      path_(std::move(path)),
      pixel_size_(pixel_size),
      fallback_(fallback) {
  const FT_Fixed scale = face_->size->metrics.y_scale;
  // A scalable face is measured from its design units, where the descender is negative, so
  // subtracting it adds. The sum is rounded once: an ascent of 10.3 and a descent of 2.3 give a
  // height of 13, not 11 + 3.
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
  // The face goes first: closing the library also frees the faces still open in it, and the face
  // would then be released twice.
  FT_Done_Face(face_);
  FT_Done_FreeType(library_);
}

std::unique_ptr<Font> Font::Open(const std::string& family, int pixel_size,
                                 FontFallback* fallback) {
  return OpenFile(FindFontFile(family), pixel_size, fallback);
}

std::unique_ptr<Font> Font::OpenFile(const FontFile& file, int pixel_size,
                                     FontFallback* fallback) {
  if (pixel_size < 1 || pixel_size > kMaxPixelSize)
    throw Exception("Invalid font size: " + std::to_string(pixel_size));
  FT_Library library = nullptr;
  if (const FT_Error error = FT_Init_FreeType(&library))
    throw Exception("The text library could not start: " + FreeTypeError(error));
  FT_Face face = nullptr;
  FT_Error error = FT_New_Face(library, file.Path.c_str(), file.Index, &face);
  if (!error) error = FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size));
  // The face may be open already when setting its size fails, so it is closed here too. No Font
  // exists yet to release either handle.
  if (error) {
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    throw Exception("The font file \"" + file.Path + "\" could not be opened: " +
                    FreeTypeError(error));
  }
  return std::unique_ptr<Font>(new Font(library, face, file.Path, pixel_size, fallback));
}

int Font::TextHeight(std::string_view) const { return height_; }

// Shapes the whole text on each call, so a caller that needs both the width and the drawing does
// better to keep one ShapedText.
int Font::TextWidth(std::string_view utf8) const { return ShapedText(*this, utf8).Width(); }

int Font::LineHeight() const { return line_skip_; }

void Font::DrawText(TBitmap& target, int x, int y, std::string_view utf8, TColor color,
                    const TRect& clip) const {
  ShapedText(*this, utf8).Draw(target, x, y, color, clip);
}

}  // namespace harbor
