/*
 * Finds a face for a character by walking fontconfig's sorted list, which is fetched on the first
 * request, and opens the file found at the size asked for. Opened faces stay in a table that both
 * spares reopening them and remembers the scale of each. They share one FreeType library and
 * belong to this object: callers borrow the pointers and must not free them.
 */
#include "harbor/text/FontFallback.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

namespace harbor {

namespace {

// The characters of the blocks of pictographs, whose default presentation
// is the emoji's.
bool InEmojiBlocks(char32_t c) {
  return (c >= 0x1F300 && c <= 0x1F5FF) || (c >= 0x1F600 && c <= 0x1F64F) ||
         (c >= 0x1F680 && c <= 0x1F6FF) || (c >= 0x1F900 && c <= 0x1F9FF) ||
         (c >= 0x1FA70 && c <= 0x1FAFF) || (c >= 0x1F1E6 && c <= 0x1F1FF);
}

// A face of one fixed size (a colour emoji font's bitmaps) is used at the
// strike nearest the size asked for, and scaled.
double SizeFace(FT_Face face, int pixel_size) {
  if (FT_IS_SCALABLE(face)) {
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size));
    return 1.0;
  }
  // The strike whose height is nearest wins, the earlier one on a tie. Text of 16 pixels on a
  // strike of 128 pixels to the em gets the scale 16 / 128 = 0.125.
  if (face->num_fixed_sizes == 0) return 1.0;
  int best = 0;
  for (int i = 1; i < face->num_fixed_sizes; ++i)
    if (std::abs(face->available_sizes[i].height - pixel_size) <
        std::abs(face->available_sizes[best].height - pixel_size))
      best = i;
  FT_Select_Size(face, best);
  const double strike = double(face->size->metrics.y_ppem);
  return strike > 0 ? pixel_size / strike : 1.0;
}

}  // namespace

bool ShownAsEmoji(char32_t code_point) { return InEmojiBlocks(code_point); }

FontFallback::FontFallback(std::string language) : language_(std::move(language)) {}

FontFallback::~FontFallback() {
  // Faces are closed before their library. The sorted list goes in the body, thus before the
  // configuration, which as a member is released after it.
  for (const Opened& opened : opened_) FT_Done_Face(opened.Face);
  if (library_) FT_Done_FreeType(library_);
  if (sorted_) FcFontSetDestroy(sorted_);
}

// The list for a sans-serif text in the user's language, trimmed of fonts
// that add no character to those before them, as Pango asks for it.
void FontFallback::SortOnce() {
  if (sort_tried_) return;
  // Set before the attempt, so that a failure is not repeated for each missing character: the
  // candidates stay empty and FaceFor gives null from then on.
  sort_tried_ = true;
  try {
    configuration_ = std::make_unique<FontConfiguration>();
  } catch (const std::exception&) {
    return;  // no fonts to fall back on: missing characters show as boxes
  }
  FcConfig* config = configuration_->Get();
  FcPattern* request = FcPatternCreate();
  if (!request) return;
  FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  if (!language_.empty())
    FcPatternAddString(request, FC_LANG, reinterpret_cast<const FcChar8*>(language_.c_str()));
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  sorted_ = FcFontSort(config, request, FcTrue, nullptr, &result);
  FcPatternDestroy(request);
  if (!sorted_) return;
  for (int i = 0; i < sorted_->nfont; ++i) {
    FcPattern* font = sorted_->fonts[i];
    FcChar8* path = nullptr;
    FcCharSet* coverage = nullptr;
    // Both pointers lead into the pattern. The path is copied into the candidate but the coverage
    // is only borrowed, so the sorted list must live as long as the candidates. A font without a
    // file or a character set can't be used and is passed over.
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch ||
        FcPatternGetCharSet(font, FC_CHARSET, 0, &coverage) != FcResultMatch)
      continue;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcBool color = FcFalse;
    FcPatternGetBool(font, FC_COLOR, 0, &color);
    candidates_.push_back({{reinterpret_cast<const char*>(path), index}, coverage, color == FcTrue});
  }
}

FT_Face FontFallback::Open(const FontFile& file, int pixel_size) {
  // The size is part of the key because a FreeType face holds one active size at a time: one file
  // at 12 and at 16 pixels needs two faces. The same request gives the same pointer, so faces can
  // be compared by address.
  for (const Opened& opened : opened_)
    if (opened.PixelSize == pixel_size && opened.File.Path == file.Path &&
        opened.File.Index == file.Index)
      return opened.Face;
  if (!library_ && FT_Init_FreeType(&library_)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library_, file.Path.c_str(), file.Index, &face)) return nullptr;
  const double scale = SizeFace(face, pixel_size);
  opened_.push_back({file, pixel_size, face, scale});
  return face;
}

FT_Face FontFallback::FaceFor(char32_t code_point, int pixel_size) {
  SortOnce();
  const auto covers = [&](const Candidate& c) {
    return FcCharSetHasChar(static_cast<const FcCharSet*>(c.Coverage), FcChar32(code_point));
  };
  auto found = candidates_.end();
  if (ShownAsEmoji(code_point))
    found = std::find_if(candidates_.begin(), candidates_.end(),
                         [&](const Candidate& c) { return c.Color && covers(c); });
  // Serves ordinary characters and also emoji that no colour font covers, which then take the
  // first font of either kind.
  if (found == candidates_.end())
    found = std::find_if(candidates_.begin(), candidates_.end(), covers);
  if (found == candidates_.end()) return nullptr;
  return Open(found->File, pixel_size);
}

double FontFallback::ScaleOf(const FT_FaceRec_* face) const {
  for (const Opened& opened : opened_)
    if (opened.Face == face) return opened.Scale;
  // A face not opened here, such as the text's own, is drawn at its own size.
  return 1.0;
}

}  // namespace harbor
