#include "harbor/graphics/Blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace harbor::blit {

namespace {

// Every coordinate is widened before arithmetic: a place near either end of
// the 32-bit range plus a size, or the distance between two such places, must
// not wrap. The products of stretching need more still.
using Coord = std::int64_t;
__extension__ using Wide = __int128;

constexpr Pixel kColorBits = 0x00FFFFFF;

struct Box {
  Coord left;
  Coord top;
  Coord right;
  Coord bottom;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  Box Intersect(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
};

Box BoxOf(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
Box BoundsOf(const TBitmap& b) { return {0, 0, b.Width(), b.Height()}; }
Box PlaceOf(int x, int y, const TBitmap& b) {
  return {x, y, Coord(x) + b.Width(), Coord(y) + b.Height()};
}

// Bits 16 to 23 of a raster-operation code are its truth table: bit
// (pattern * 4 + source * 2 + destination) is the result for those inputs.
// Reading the table, rather than naming a few codes, gives every code a
// meaning. Canvases have no brush, so the pattern is white.
Pixel Combine(TCopyMode mode, Pixel src, Pixel dst) {
  const auto table = (static_cast<std::uint32_t>(mode) >> 16) & 0xFF;
  constexpr Pixel pattern = kColorBits;
  Pixel result = 0;
  for (unsigned term = 0; term < 8; ++term) {
    if (((table >> term) & 1) == 0) continue;
    result |= ((term & 4) ? pattern : ~pattern) & ((term & 2) ? src : ~src) &
              ((term & 1) ? dst : ~dst);
  }
  return result & kColorBits;
}

// Writes count pixels of src (or white where src is null) over dst.
void CombineSpan(Pixel* dst, const Pixel* src, Coord count, TCopyMode mode) {
  if (count <= 0) return;
  if (mode == cmSrcCopy) {
    if (src)
      std::memcpy(dst, src, std::size_t(count) * sizeof(Pixel));
    else
      std::fill_n(dst, count, kWhitePixel);
    return;
  }
  for (Coord i = 0; i < count; ++i) dst[i] = Combine(mode, src ? src[i] : kWhitePixel, dst[i]);
}

// One destination row of an unscaled copy: the source row sy from column sx,
// white where it lies outside the source picture.
void CopyRowUnscaled(Pixel* dst, const TBitmap& src, Coord sy, Coord sx, Coord count,
                     TCopyMode mode) {
  if (sy < 0 || sy >= src.Height()) return CombineSpan(dst, nullptr, count, mode);
  const Coord before = std::clamp<Coord>(-sx, 0, count);
  const Coord inside_end = std::clamp<Coord>(src.Width() - sx, before, count);
  CombineSpan(dst, nullptr, before, mode);
  CombineSpan(dst + before, src.ScanLine(int(sy)) + (sx + before), inside_end - before, mode);
  CombineSpan(dst + inside_end, nullptr, count - inside_end, mode);
}

// Fills the destination box `area` unscaled: destination (x, y) takes the
// source pixel (x + shift_x, y + shift_y).
void CopyShifted(TBitmap& dst, const Box& area, const TBitmap& src, Coord shift_x, Coord shift_y,
                 TCopyMode mode) {
  const Box clipped = area.Intersect(BoundsOf(dst));
  if (clipped.IsEmpty()) return;
  for (Coord y = clipped.top; y < clipped.bottom; ++y)
    CopyRowUnscaled(dst.ScanLine(int(y)) + clipped.left, src, y + shift_y, clipped.left + shift_x,
                    clipped.right - clipped.left, mode);
}

// A side of a rectangle as a start, a length and a direction, so that a
// reversed side (right < left) covers the same pixels and mirrors the copy.
struct Span {
  Coord start;
  Coord length;
  bool reversed;
};

Span SpanOf(std::int32_t from, std::int32_t to) {
  if (to >= from) return {from, Coord(to) - from, false};
  return {to, Coord(from) - to, true};
}

// Which source index the destination index i samples: the source pixel under
// the destination pixel's centre.
Coord Sample(Coord i, const Span& dst, const Span& src) {
  Coord j = Coord(Wide(2 * i + 1) * src.length / (Wide(2) * dst.length));
  if (dst.reversed != src.reversed) j = src.length - 1 - j;
  return src.start + j;
}

Pixel SourceAt(const TBitmap& src, Coord x, Coord y) {
  if (x < 0 || y < 0 || x >= src.Width() || y >= src.Height()) return kWhitePixel;
  return src.ScanLine(int(y))[x];
}

void CopyStretched(TBitmap& dst, const Span& dx, const Span& dy, const TBitmap& src,
                   const Span& sx, const Span& sy, TCopyMode mode) {
  const Box clipped =
      Box{dx.start, dy.start, dx.start + dx.length, dy.start + dy.length}.Intersect(BoundsOf(dst));
  for (Coord y = clipped.top; y < clipped.bottom; ++y) {
    const Coord source_y = Sample(y - dy.start, dy, sy);
    Pixel* row = dst.ScanLine(int(y));
    for (Coord x = clipped.left; x < clipped.right; ++x)
      row[x] = Combine(mode, SourceAt(src, Sample(x - dx.start, dx, sx), source_y), row[x]);
  }
}

// Drawing a picture onto itself must read every pixel before any is written,
// so such draws read from a copy that carries the picture's effective key.
void TakeSnapshot(const TBitmap& src, TBitmap& snapshot) {
  snapshot.Assign(src.Width(), src.Height(), src.PixelData(), nullptr);
  snapshot.SetTransparent(src.Transparent());
  snapshot.SetTransparentColor(src.TransparentColor());
}

}  // namespace

void CopyRect(TBitmap& dst, const TRect& dst_rect, const TBitmap& src, const TRect& src_rect,
              TCopyMode mode) {
  if (&dst == &src) {
    TBitmap snapshot;
    TakeSnapshot(src, snapshot);
    return CopyRect(dst, dst_rect, snapshot, src_rect, mode);
  }
  const Span dx = SpanOf(dst_rect.Left, dst_rect.Right);
  const Span dy = SpanOf(dst_rect.Top, dst_rect.Bottom);
  const Span sx = SpanOf(src_rect.Left, src_rect.Right);
  const Span sy = SpanOf(src_rect.Top, src_rect.Bottom);
  if (dx.length == 0 || dy.length == 0 || sx.length == 0 || sy.length == 0) return;
  const bool unscaled = dx.length == sx.length && dy.length == sy.length &&
                        dx.reversed == sx.reversed && dy.reversed == sy.reversed;
  if (unscaled)
    CopyShifted(dst, {dx.start, dy.start, dx.start + dx.length, dy.start + dy.length}, src,
                sx.start - dx.start, sy.start - dy.start, mode);
  else
    CopyStretched(dst, dx, dy, src, sx, sy, mode);
  dst.Changed();
}

void DrawOpaque(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode,
                const TRect& clip) {
  if (&dst == &src) {
    TBitmap snapshot;
    TakeSnapshot(src, snapshot);
    return DrawOpaque(dst, x, y, snapshot, mode, clip);
  }
  const Box area = PlaceOf(x, y, src).Intersect(BoxOf(clip));
  if (area.IsEmpty()) return;
  CopyShifted(dst, area, src, -Coord(x), -Coord(y), mode);
  dst.Changed();
}

void DrawKeyed(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode,
               const TRect& clip) {
  if (&dst == &src) {
    TBitmap snapshot;
    TakeSnapshot(src, snapshot);
    return DrawKeyed(dst, x, y, snapshot, mode, clip);
  }
  const Box area = PlaceOf(x, y, src).Intersect(BoundsOf(dst)).Intersect(BoxOf(clip));
  if (area.IsEmpty()) return;
  const TransparencyMask& mask = src.Mask();
  // The visible columns in the picture's own coordinates.
  const Coord first = area.left - x;
  const Coord last = area.right - x;
  for (Coord row = area.top; row < area.bottom; ++row) {
    const auto sy = std::size_t(row - y);
    const Pixel* src_row = src.ScanLine(int(sy));
    Pixel* dst_row = dst.ScanLine(int(row));
    for (auto r = mask.RowStart[sy]; r < mask.RowStart[sy + 1]; ++r) {
      const OpaqueRun& run = mask.Runs[r];
      if (run.Start >= last) break;
      const Coord from = std::max<Coord>(run.Start, first);
      const Coord to = std::min<Coord>(Coord(run.Start) + run.Length, last);
      CombineSpan(dst_row + (from + x), src_row + from, to - from, mode);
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

void PutPixel(TBitmap& dst, int x, int y, Pixel pixel, const TRect& clip) {
  if (clip.Contains(x, y) && dst.BoundsRect().Contains(x, y)) dst.ScanLine(y)[x] = pixel;
}

}  // namespace harbor::blit
