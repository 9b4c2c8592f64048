#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/Rect.h"
#include "harbor/text/FontFile.h"

struct _TTF_Font;

namespace harbor {

// An open face at one pixel size, measuring and drawing UTF-8 text. Any
// number of fonts may be open at once; the text library stays loaded while
// one is.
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
  // Holds one reference to the text library; TTF_Init and TTF_Quit count.
  class LibraryUse {
   public:
    LibraryUse();
    ~LibraryUse();
    LibraryUse(const LibraryUse&) = delete;
    LibraryUse& operator=(const LibraryUse&) = delete;
  };

  Font(const FontFile& file, int pixel_size);

  struct Size {
    int Width;
    int Height;
  };
  Size Measure(std::string_view utf8) const;

  LibraryUse library_;
  _TTF_Font* font_;
  std::string path_;
  int pixel_size_;
};

}  // namespace harbor
