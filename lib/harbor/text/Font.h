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

class FontFallback;

// An open face at one pixel size, measuring and drawing UTF-8 text: glyphs
// hinted and antialiased, laid out as ShapedText lays out a line. For the
// characters the face lacks it falls back on the faces a FontFallback gives,
// where it was given one; without one they show as the face's box. Any
// number of fonts may be open at once, each with a FreeType instance of its
// own. Opening one reads the face alone: nothing is shaped or looked up
// until a text is laid out.
class Font {
 public:
  static constexpr int kMaxPixelSize = 2048;

  // The face found for family (see FindFontFile) at pixel_size pixels to
  // the em; fallback, if given, must outlive the font. Throws Exception
  // when the size is out of range or no face can be opened.
  static std::unique_ptr<Font> Open(const std::string& family, int pixel_size,
                                    FontFallback* fallback = nullptr);
  static std::unique_ptr<Font> OpenFile(const FontFile& file, int pixel_size,
                                        FontFallback* fallback = nullptr);

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  int PixelSize() const { return pixel_size_; }
  const std::string& FilePath() const { return path_; }
  FT_FaceRec_* Face() const { return face_; }
  FontFallback* Fallback() const { return fallback_; }

  // The height of the face's line box (ascent plus descent); the same for
  // every text, the empty one included.
  int TextHeight(std::string_view utf8) const;
  int Ascent() const { return ascent_; }
  // The width of the text laid out as one line (ShapedText::Width).
  int TextWidth(std::string_view utf8) const;
  // The distance from one line's top to the next one's.
  int LineHeight() const;

  // Blends the antialiased text, laid out as one line, onto target with its
  // line box's top-left corner at (x, y). Only pixels inside both clip and
  // the picture change. color may be a system colour.
  void DrawText(TBitmap& target, int x, int y, std::string_view utf8, TColor color,
                const TRect& clip) const;

 private:
  Font(FT_LibraryRec_* library, FT_FaceRec_* face, std::string path, int pixel_size,
       FontFallback* fallback);

  FT_LibraryRec_* library_;
  FT_FaceRec_* face_;
  std::string path_;
  int pixel_size_;
  FontFallback* fallback_;
  int ascent_ = 0;
  int height_ = 0;
  int line_skip_ = 0;
};

}  // namespace harbor
