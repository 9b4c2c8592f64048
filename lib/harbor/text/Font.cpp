#include "harbor/text/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string TextLibraryError() {
  return TTF_GetError();
}

// Straight alpha over an opaque destination, rounded to nearest.
Pixel Blend(Pixel dst, Pixel color, std::uint32_t alpha) {
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const std::uint32_t d = (dst >> shift) & 0xFF;
    const std::uint32_t c = (color >> shift) & 0xFF;
    out |= ((d * (255 - alpha) + c * alpha + 127) / 255) << shift;
  }
  return out;
}

// The rendered text is 32-bit ARGB with the coverage in alpha.
void BlendSurface(TBitmap& target, const SDL_Surface& text, int x, int y, Pixel color,
                  const TRect& area) {
  const auto* base = static_cast<const std::uint8_t*>(text.pixels);
  for (int ty = area.Top; ty < area.Bottom; ++ty) {
    const auto* row = base + std::size_t(ty - y) * std::size_t(text.pitch);
    Pixel* out = target.ScanLine(ty);
    for (int tx = area.Left; tx < area.Right; ++tx) {
      std::uint32_t argb = 0;
      std::memcpy(&argb, row + std::size_t(tx - x) * sizeof argb, sizeof argb);
      const std::uint32_t alpha = argb >> 24;
      if (alpha != 0) out[tx] = Blend(out[tx], color, alpha);
    }
  }
}

// White text, so that only the coverage matters; in the one layout the
// blending reads.
Surface Render(TTF_Font* font, std::string_view utf8) {
  const std::string text(utf8);
  Surface rendered(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
  if (!rendered) throw Exception("The text could not be drawn: " + TextLibraryError());
  if (rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
  Surface converted(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!converted) throw Exception("The text could not be drawn: " + TextLibraryError());
  return converted;
}

}  // namespace

Font::LibraryUse::LibraryUse() {
  if (TTF_Init() != 0) throw Exception("The text library could not start: " + TextLibraryError());
}

Font::LibraryUse::~LibraryUse() {
  TTF_Quit();
}

Font::Font(const FontFile& file, int pixel_size)
    : font_(TTF_OpenFontIndex(file.Path.c_str(), pixel_size, file.Index)),
      path_(file.Path),
      pixel_size_(pixel_size) {
  if (!font_)
    throw Exception("The font file \"" + file.Path +
                    "\" could not be opened: " + TextLibraryError());
}

Font::~Font() {
  TTF_CloseFont(font_);
}

std::unique_ptr<Font> Font::Open(const std::string& family, int pixel_size) {
  return OpenFile(FindFontFile(family), pixel_size);
}

std::unique_ptr<Font> Font::OpenFile(const FontFile& file, int pixel_size) {
  if (pixel_size < 1 || pixel_size > kMaxPixelSize)
    throw Exception("Invalid font size: " + std::to_string(pixel_size));
  return std::unique_ptr<Font>(new Font(file, pixel_size));
}

Font::Size Font::Measure(std::string_view utf8) const {
  const std::string text(utf8);
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font_, text.c_str(), &width, &height) != 0)
    throw Exception("The text could not be measured: " + TextLibraryError());
  return {width, height};
}

int Font::TextHeight(std::string_view utf8) const {
  return Measure(utf8).Height;
}

int Font::TextWidth(std::string_view utf8) const {
  return Measure(utf8).Width;
}

int Font::LineHeight() const {
  return TTF_FontLineSkip(font_);
}

void Font::DrawText(TBitmap& target, int x, int y, std::string_view utf8, TColor color,
                    const TRect& clip) const {
  if (utf8.empty()) return;
  const Size size = Measure(utf8);
  const TRect visible =
      Bounds(x, y, size.Width, size.Height).Intersect(clip).Intersect(target.BoundsRect());
  if (visible.IsEmpty()) return;
  const Surface rendered = Render(font_, utf8);
  const TRect area = visible.Intersect(Bounds(x, y, rendered->w, rendered->h));
  if (area.IsEmpty()) return;
  if (SDL_MUSTLOCK(rendered.get()) && SDL_LockSurface(rendered.get()) != 0)
    throw Exception("The text could not be drawn: " + TextLibraryError());
  BlendSurface(target, *rendered, x, y, PixelOf(color), area);
  if (SDL_MUSTLOCK(rendered.get())) SDL_UnlockSurface(rendered.get());
  target.Changed();
}

}  // namespace harbor
