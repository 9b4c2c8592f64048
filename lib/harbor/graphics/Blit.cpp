#include "harbor/graphics/Blit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace harbor::blit {

namespace {

constexpr Pixel kColorBits = 0x00FFFFFF;

Pixel Combine(TCopyMode mode, Pixel src, Pixel dst) {
  switch (mode) {
    case cmSrcCopy: return src;
    case cmBlackness: return 0;
    case cmWhiteness: return kWhitePixel;
    case cmDstInvert: return ~dst & kColorBits;
    case cmNotSrcCopy: return ~src & kColorBits;
    case cmSrcAnd: return src & dst;
    case cmSrcInvert: return src ^ dst;
    case cmSrcPaint: return src | dst;
  }
  return src;
}

// Writes count pixels of src (or white where src is null) over dst.
void CombineSpan(Pixel* dst, const Pixel* src, int count, TCopyMode mode) {
  if (count <= 0) return;
  if (mode == cmSrcCopy) {
    if (src)
      std::memcpy(dst, src, std::size_t(count) * sizeof(Pixel));
    else
      std::fill_n(dst, count, kWhitePixel);
    return;
  }
  for (int i = 0; i < count; ++i) dst[i] = Combine(mode, src ? src[i] : kWhitePixel, dst[i]);
}

// One destination row of an unscaled copy: the source row sy from column sx,
// white where it lies outside the source picture.
void CopyRowUnscaled(Pixel* dst, const TBitmap& src, int sy, int sx, int count, TCopyMode mode) {
  if (sy < 0 || sy >= src.Height()) return CombineSpan(dst, nullptr, count, mode);
  const int before = std::clamp(-sx, 0, count);
  const int inside_end = std::clamp(src.Width() - sx, before, count);
  CombineSpan(dst, nullptr, before, mode);
  CombineSpan(dst + before, src.ScanLine(sy) + sx + before, inside_end - before, mode);
  CombineSpan(dst + inside_end, nullptr, count - inside_end, mode);
}

void CopyUnscaled(TBitmap& dst, const TRect& dst_rect, const TBitmap& src, const TRect& src_rect,
                  TCopyMode mode) {
  const TRect clipped = dst_rect.Intersect(dst.BoundsRect());
  if (clipped.IsEmpty()) return;
  const int dx = src_rect.Left - dst_rect.Left;
  const int dy = src_rect.Top - dst_rect.Top;
  for (int y = clipped.Top; y < clipped.Bottom; ++y)
    CopyRowUnscaled(dst.ScanLine(y) + clipped.Left, src, y + dy, clipped.Left + dx,
                    clipped.Width(), mode);
}

// A side of a rectangle as a start, a length and a direction, so that a
// reversed side (right < left) mirrors the copy.
struct Span {
  std::int64_t start;
  std::int64_t length;
  bool reversed;
};

Span SpanOf(std::int32_t from, std::int32_t to) {
  if (to >= from) return {from, std::int64_t(to) - from, false};
  return {to, std::int64_t(from) - to, true};
}

// Which source index the destination index i samples: the source pixel under
// the destination pixel's centre.
std::int64_t Sample(std::int64_t i, const Span& dst, const Span& src) {
  std::int64_t j = ((2 * i + 1) * src.length) / (2 * dst.length);
  if (dst.reversed != src.reversed) j = src.length - 1 - j;
  return src.start + j;
}

Pixel SourceAt(const TBitmap& src, std::int64_t x, std::int64_t y) {
  if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height()) return kWhitePixel;
  return src.ScanLine(int(y))[x];
}

void CopyStretched(TBitmap& dst, const TRect& dst_rect, const TBitmap& src, const TRect& src_rect,
                   TCopyMode mode) {
  const Span dx = SpanOf(dst_rect.Left, dst_rect.Right);
  const Span dy = SpanOf(dst_rect.Top, dst_rect.Bottom);
  const Span sx = SpanOf(src_rect.Left, src_rect.Right);
  const Span sy = SpanOf(src_rect.Top, src_rect.Bottom);
  const std::int64_t x0 = std::max<std::int64_t>(dx.start, 0);
  const std::int64_t x1 = std::min<std::int64_t>(dx.start + dx.length, dst.Width());
  const std::int64_t y0 = std::max<std::int64_t>(dy.start, 0);
  const std::int64_t y1 = std::min<std::int64_t>(dy.start + dy.length, dst.Height());
  for (std::int64_t y = y0; y < y1; ++y) {
    const std::int64_t source_y = Sample(y - dy.start, dy, sy);
    Pixel* row = dst.ScanLine(int(y));
    for (std::int64_t x = x0; x < x1; ++x)
      row[x] = Combine(mode, SourceAt(src, Sample(x - dx.start, dx, sx), source_y), row[x]);
  }
}

}  // namespace

void CopyRect(TBitmap& dst, const TRect& dst_rect, const TBitmap& src, const TRect& src_rect,
              TCopyMode mode) {
  if (&dst == &src) {
    // Within one picture the rows may overlap: copy from a snapshot.
    TBitmap snapshot;
    snapshot.Assign(src.Width(), src.Height(), {src.PixelData().begin(), src.PixelData().end()},
                    nullptr);
    return CopyRect(dst, dst_rect, snapshot, src_rect, mode);
  }
  if (dst_rect.Width() == 0 || dst_rect.Height() == 0 || src_rect.Width() == 0 ||
      src_rect.Height() == 0)
    return;
  const bool unscaled = dst_rect.Width() == src_rect.Width() && dst_rect.Width() > 0 &&
                        dst_rect.Height() == src_rect.Height() && dst_rect.Height() > 0;
  if (unscaled)
    CopyUnscaled(dst, dst_rect, src, src_rect, mode);
  else
    CopyStretched(dst, dst_rect, src, src_rect, mode);
  dst.Changed();
}

void DrawKeyed(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode,
               const TRect& clip) {
  const TRect clipped =
      Bounds(x, y, src.Width(), src.Height()).Intersect(dst.BoundsRect()).Intersect(clip);
  if (clipped.IsEmpty()) return;
  const TransparencyMask& mask = src.Mask();
  for (int dy = clipped.Top; dy < clipped.Bottom; ++dy) {
    const int sy = dy - y;
    const Pixel* src_row = src.ScanLine(sy);
    Pixel* dst_row = dst.ScanLine(dy);
    for (auto r = mask.RowStart[std::size_t(sy)]; r < mask.RowStart[std::size_t(sy) + 1]; ++r) {
      const OpaqueRun& run = mask.Runs[r];
      const int from = std::max(run.Start + x, clipped.Left);
      const int to = std::min(run.Start + run.Length + x, clipped.Right);
      CombineSpan(dst_row + from, src_row + (from - x), to - from, mode);
    }
  }
  dst.Changed();
}

void Fill(TBitmap& dst, const TRect& rect, Pixel pixel) {
  const TRect clipped = rect.Intersect(dst.BoundsRect());
  if (clipped.IsEmpty()) return;
  for (int y = clipped.Top; y < clipped.Bottom; ++y)
    std::fill_n(dst.ScanLine(y) + clipped.Left, clipped.Width(), pixel);
  dst.Changed();
}

}  // namespace harbor::blit
