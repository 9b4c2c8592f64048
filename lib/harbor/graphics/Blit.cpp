#include "harbor/graphics/Blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "harbor/graphics/WhiteRegion.h"

namespace harbor::blit {

// The rows of a picture to write into, for the loops here, which tell the
// picture what they wrote: reaching them keeps what it knows of its pixels.
struct Rows {
  static Pixel* Of(TBitmap& picture, std::int64_t y) { return picture.Row(int(y)); }
};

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

// count pixels of one value, eight at a time in the widest registers the
// processor has: the compiler does not vectorise the plain loop at -O2, and
// filling is most of what a large fill costs.
__attribute__((target_clones("avx2", "default")))
void FillPixels(Pixel* to, Coord count, Pixel pixel) {
  constexpr int kLanes = 8;
  using Lanes = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
  const Lanes lanes = Lanes{} + pixel;
  Coord i = 0;
  for (; i + kLanes <= count; i += kLanes) std::memcpy(to + i, &lanes, sizeof lanes);
  for (; i < count; ++i) to[i] = pixel;
}

// Writes count pixels of src (or white where src is null) over dst.
void CombineSpan(Pixel* dst, const Pixel* src, Coord count, TCopyMode mode) {
  if (count <= 0) return;
  if (mode == cmSrcCopy) {
    if (src)
      std::memcpy(dst, src, std::size_t(count) * sizeof(Pixel));
    else
      FillPixels(dst, count, kWhitePixel);
    return;
  }
  for (Coord i = 0; i < count; ++i) dst[i] = Combine(mode, src ? src[i] : kWhitePixel, dst[i]);
}

TRect RectOf(const Box& b) { return {int(b.left), int(b.top), int(b.right), int(b.bottom)}; }

// Every row of box, of src's pixels shifted as CopyShifted reads them.
void CopyRows(TBitmap& dst, const Box& box, const TBitmap& src, Coord shift_x, Coord shift_y) {
  const auto bytes = std::size_t(box.right - box.left) * sizeof(Pixel);
  for (Coord y = box.top; y < box.bottom; ++y)
    std::memcpy(Rows::Of(dst, y) + box.left, src.ScanLine(int(y + shift_y)) + (box.left + shift_x),
                bytes);
}

// White over box, but for what dst knows to be white already.
void FillWhite(TBitmap& dst, const TRect& box) {
  for (const TRect& piece : dst.KnownWhite().Unknown(box))
    for (int y = piece.Top; y < piece.Bottom; ++y)
      FillPixels(Rows::Of(dst, y) + piece.Left, piece.Width(), kWhitePixel);
  dst.Whitened(box);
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
// source pixel (x + shift_x, y + shift_y). A plain copy copies what lies
// over the source a row at a time and fills the rest white, leaving out
// what the destination knows is white already. Returns what it wrote.
TRect CopyShifted(TBitmap& dst, const Box& area, const TBitmap& src, Coord shift_x, Coord shift_y,
                  TCopyMode mode) {
  const Box clipped = area.Intersect(BoundsOf(dst));
  if (clipped.IsEmpty()) return {};
  if (mode != cmSrcCopy) {
    for (Coord y = clipped.top; y < clipped.bottom; ++y)
      CopyRowUnscaled(Rows::Of(dst, y) + clipped.left, src, y + shift_y, clipped.left + shift_x,
                      clipped.right - clipped.left, mode);
    dst.Written(RectOf(clipped));
    return RectOf(clipped);
  }
  const Box over_source =
      clipped.Intersect({-shift_x, -shift_y, src.Width() - shift_x, src.Height() - shift_y});
  if (!over_source.IsEmpty()) {
    CopyRows(dst, over_source, src, shift_x, shift_y);
    dst.Written(RectOf(over_source));
  }
  for (const TRect& outside : Subtract(RectOf(clipped), RectOf(over_source))) FillWhite(dst, outside);
  return RectOf(clipped);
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
    Pixel* row = Rows::Of(dst, y);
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

// Short runs are copied in registers: a call to memcpy costs more than the
// copy of a run of a ship's outline.
void CopyRun(Pixel* to, const Pixel* from, std::int32_t count) {
  if (count > 16) {
    std::memcpy(to, from, std::size_t(count) * sizeof(Pixel));
    return;
  }
  for (std::int32_t i = 0; i < count; ++i) to[i] = from[i];
}

// A row's runs, each copied whole where all of them are seen (the usual
// case, with nothing to clip), else cut to the columns first to last.
// dst_row is the destination's row, on which the picture's column 0 lies
// at x. Returns the columns it drew between, empty if none.
std::pair<Coord, Coord> DrawRuns(Pixel* dst_row, Coord x, const Pixel* src_row,
                                 std::span<const OpaqueRun> runs, Coord first, Coord last,
                                 TCopyMode mode) {
  const Coord ink_left = runs.front().Start;
  const Coord ink_right = Coord(runs.back().Start) + runs.back().Length;
  if (mode == cmSrcCopy && ink_left >= first && ink_right <= last) {
    for (const OpaqueRun& run : runs)
      CopyRun(dst_row + (x + run.Start), src_row + run.Start, run.Length);
    return {ink_left, ink_right};
  }
  Coord left = last;
  Coord right = first;
  for (const OpaqueRun& run : runs) {
    if (run.Start >= last) break;
    const Coord from = std::max<Coord>(run.Start, first);
    const Coord to = std::min<Coord>(Coord(run.Start) + run.Length, last);
    if (to <= from) continue;
    if (mode == cmSrcCopy)
      CopyRun(dst_row + (x + from), src_row + from, std::int32_t(to - from));
    else
      CombineSpan(dst_row + (x + from), src_row + from, to - from, mode);
    left = std::min(left, from);
    right = to;
  }
  return {left, right};
}

}  // namespace

TRect CopyRect(TBitmap& dst, const TRect& dst_rect, const TBitmap& src, const TRect& src_rect,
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
  if (dx.length == 0 || dy.length == 0 || sx.length == 0 || sy.length == 0) return {};
  const bool unscaled = dx.length == sx.length && dy.length == sy.length &&
                        dx.reversed == sx.reversed && dy.reversed == sy.reversed;
  if (unscaled)
    return CopyShifted(dst, {dx.start, dy.start, dx.start + dx.length, dy.start + dy.length}, src,
                       sx.start - dx.start, sy.start - dy.start, mode);
  CopyStretched(dst, dx, dy, src, sx, sy, mode);
  const TRect written =
      RectOf(Box{dx.start, dy.start, dx.start + dx.length, dy.start + dy.length}.Intersect(
          BoundsOf(dst)));
  dst.Written(written);
  return written;
}

// A plain copy leaves out the rows that hold its pixels already, so that
// what it returns is what it changed: putting the sea back where a ship was
// changes the rows the ship was drawn in, not its whole rectangle.
TRect DrawOpaque(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode,
                 const TRect& clip) {
  if (&dst == &src) {
    TBitmap snapshot;
    TakeSnapshot(src, snapshot);
    return DrawOpaque(dst, x, y, snapshot, mode, clip);
  }
  const Box area = PlaceOf(x, y, src).Intersect(BoxOf(clip)).Intersect(BoundsOf(dst));
  if (area.IsEmpty()) return {};
  if (mode != cmSrcCopy) return CopyShifted(dst, area, src, -Coord(x), -Coord(y), mode);
  const auto bytes = std::size_t(area.right - area.left) * sizeof(Pixel);
  Coord first = area.bottom;
  Coord last = area.top;
  for (Coord row = area.top; row < area.bottom; ++row) {
    Pixel* to = Rows::Of(dst, row) + area.left;
    const Pixel* from = src.ScanLine(int(row - y)) + (area.left - x);
    if (std::memcmp(to, from, bytes) == 0) continue;
    std::memcpy(to, from, bytes);
    first = std::min(first, row);
    last = row + 1;
  }
  if (first >= last) return {};
  const TRect changed = RectOf({area.left, first, area.right, last});
  dst.Written(changed);
  return changed;
}

TRect DrawKeyed(TBitmap& dst, int x, int y, const TBitmap& src, TCopyMode mode,
                const TRect& clip) {
  if (&dst == &src) {
    TBitmap snapshot;
    TakeSnapshot(src, snapshot);
    return DrawKeyed(dst, x, y, snapshot, mode, clip);
  }
  const Box area = PlaceOf(x, y, src).Intersect(BoundsOf(dst)).Intersect(BoxOf(clip));
  if (area.IsEmpty()) return {};
  const TransparencyMask& mask = src.Mask();
  // The visible columns in the picture's own coordinates.
  const Coord first = area.left - x;
  const Coord last = area.right - x;
  Box drawn{area.right, area.bottom, area.left, area.top};
  for (Coord row = area.top; row < area.bottom; ++row) {
    const auto sy = std::size_t(row - y);
    const std::span<const OpaqueRun> runs(mask.Runs.data() + mask.RowStart[sy],
                                          mask.RowStart[sy + 1] - mask.RowStart[sy]);
    if (runs.empty()) continue;
    const auto [left, right] =
        DrawRuns(Rows::Of(dst, row), x, src.ScanLine(int(sy)), runs, first, last, mode);
    if (right <= left) continue;
    drawn = {std::min(drawn.left, left + x), std::min(drawn.top, row),
             std::max(drawn.right, right + x), row + 1};
  }
  if (drawn.IsEmpty()) return {};
  dst.Written(RectOf(drawn));
  return RectOf(drawn);
}

// Each source row is widened once into a device row, and that row copied to
// the device rows its source row covers; a transparent picture's rows are
// written pixel by pixel where the source is not its key.
void DrawScaled(TBitmap& dst, int x, int y, const TBitmap& src, const PixelScale& scale,
                const TRect& clip) {
  const TRect area = scale.Device(Bounds(x, y, src.Width(), src.Height()))
                         .Intersect(clip)
                         .Intersect(dst.BoundsRect());
  if (area.IsEmpty()) return;
  std::vector<int> column_of(std::size_t(area.Width()));
  for (int d = area.Left; d < area.Right; ++d)
    column_of[std::size_t(d - area.Left)] = scale.UnitOf(d) - x;
  const std::optional<Pixel> key = src.Transparent() ? src.KeyPixel() : std::nullopt;
  std::vector<Pixel> widened(column_of.size());
  int widened_row = -1;
  for (int d = area.Top; d < area.Bottom; ++d) {
    const int row = scale.UnitOf(d) - y;
    const Pixel* from = src.ScanLine(row);
    if (row != widened_row) {
      for (std::size_t i = 0; i < column_of.size(); ++i) widened[i] = from[column_of[i]];
      widened_row = row;
    }
    Pixel* to = Rows::Of(dst, d) + area.Left;
    if (!key) {
      std::memcpy(to, widened.data(), widened.size() * sizeof(Pixel));
      continue;
    }
    for (std::size_t i = 0; i < widened.size(); ++i)
      if (widened[i] != *key) to[i] = widened[i];
  }
  dst.Written(area);
}

void Fill(TBitmap& dst, const TRect& rect, Pixel pixel) {
  const TRect clipped = rect.Intersect(dst.BoundsRect());
  if (clipped.IsEmpty()) return;
  if (pixel == kWhitePixel) return FillWhite(dst, clipped);
  for (int y = clipped.Top; y < clipped.Bottom; ++y)
    FillPixels(Rows::Of(dst, y) + clipped.Left, clipped.Width(), pixel);
  dst.Written(clipped);
}

void PutPixel(TBitmap& dst, int x, int y, Pixel pixel, const TRect& clip) {
  if (clip.Contains(x, y) && dst.BoundsRect().Contains(x, y)) dst.ScanLine(y)[x] = pixel;
}

}  // namespace harbor::blit
