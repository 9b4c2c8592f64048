#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/Rect.h"
#include "harbor/text/FontFile.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace harbor {

// An open face at one pixel size, measuring and drawing UTF-8 text with
// FreeType: glyphs hinted and antialiased, placed by their advances and the
// face's kerning. Any number of fonts may be open at once, each with a
// FreeType instance of its own.
class Font {
 public:
  static constexpr int kMaxPixelSize = 2048;

  // The face found for family (see FindFontFile) at pixel_size pixels to
  // the em. Throws Exception when the size is out of range or no face can
  // be opened.
  static std::unique_ptr<Font> Open(const std::string& family, int pixel_size);
  static std::unique_ptr<Font> OpenFile(const FontFile& file, int pixel_size);

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  int PixelSize() const { return pixel_size_; }
  const std::string& FilePath() const { return path_; }

  // The height of the line box a text is drawn in (ascent plus descent);
  // the same for every text, the empty one included.
  int TextHeight(std::string_view utf8) const;
  int TextWidth(std::string_view utf8) const;
  // The distance from one line's top to the next one's.
  int LineHeight() const;

  // Blends the antialiased text onto target with its line box's top-left
  // corner at (x, y). Only pixels inside both clip and the picture change.
  // color may be a system colour.
  void DrawText(TBitmap& target, int x, int y, std::string_view utf8, TColor color,
                const TRect& clip) const;

 private:
  Font(FT_LibraryRec_* library, FT_FaceRec_* face, std::string path, int pixel_size);

  // A line's reach from where its pen starts: from its leftmost ink, which
  // may lie left of the start, to the further of its rightmost ink and its
  // last advance.
  struct Reach {
    int Left = 0;
    int Right = 0;
  };
  // Lays the text out glyph by glyph, rendering each where render is set,
  // and hands each to place with its pen position in pixels.
  template <class Place>
  Reach Walk(std::string_view utf8, bool render, Place place) const;

  FT_LibraryRec_* library_;
  FT_FaceRec_* face_;
  std::string path_;
  int pixel_size_;
  int ascent_ = 0;
  int height_ = 0;
  int line_skip_ = 0;
};

}  // namespace harbor
