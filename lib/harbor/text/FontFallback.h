#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harbor/text/FontFile.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct _FcFontSet;

namespace harbor {

// The faces a text falls back on for the characters its own font lacks, in
// the order the desktop's fontconfig sorts its fonts for the user's
// language (FcFontSort), the way toolkits find a face for each character.
// Nothing is asked of fontconfig until a character needs it: text that its
// own font covers costs nothing here. The sorted list, and each face at
// each size once opened, are kept for as long as this lives, which is the
// application's life.
class FontFallback {
 public:
  // language as fontconfig and HarfBuzz name them ("ja", "zh-cn", "ar"),
  // or empty where the user's locale tells none.
  explicit FontFallback(std::string language);
  ~FontFallback();
  FontFallback(const FontFallback&) = delete;
  FontFallback& operator=(const FontFallback&) = delete;

  const std::string& Language() const { return language_; }

  // The face, at pixel_size pixels to the em, of the first font in the
  // list that has code_point; a colour font first where the character is
  // one shown as an emoji. Null where no installed font has it.
  FT_FaceRec_* FaceFor(char32_t code_point, int pixel_size);

  // How much a glyph of face is drawn larger or smaller than the face's
  // own size: a colour emoji font holds its pictures at one size only,
  // scaled to the text's; 1 for every other face.
  double ScaleOf(const FT_FaceRec_* face) const;

  // Whether the list has been asked of fontconfig yet.
  bool Sorted() const { return sort_tried_; }

 private:
  struct Candidate {
    FontFile File;
    const void* Coverage;  // the font's FcCharSet, owned by the sorted list
    bool Color;
  };
  struct Opened {
    FontFile File;
    int PixelSize;
    FT_FaceRec_* Face;
    double Scale;
  };

  void SortOnce();
  FT_FaceRec_* Open(const FontFile& file, int pixel_size);

  std::string language_;
  std::unique_ptr<FontConfiguration> configuration_;
  _FcFontSet* sorted_ = nullptr;
  bool sort_tried_ = false;
  std::vector<Candidate> candidates_;
  FT_LibraryRec_* library_ = nullptr;
  std::vector<Opened> opened_;
};

// Whether a character is shown as an emoji, in colour, where a font can.
bool ShownAsEmoji(char32_t code_point);

}  // namespace harbor
