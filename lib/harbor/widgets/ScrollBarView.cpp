/*
 * Draws a bar from the rectangles its geometry supplies, in three independent areas: two arrow
 * buttons and the track with its thumb. The pressed part is compared with each arrow and track
 * piece to choose the held or released look, while the arrows' enabled look depends on whether the
 * bar can scroll. The bar's bounds serve as the clip throughout, so shifted arrows cannot spill
 * outside. No state is kept between calls, so the caller passes the current geometry and pressed
 * part each time.
 */
#include "harbor/widgets/ScrollBarView.h"

#include <algorithm>

#include "harbor/graphics/Blit.h"
#include "harbor/widgets/Bevel.h"

namespace harbor {

namespace {

enum class Direction { Up, Down, Left, Right };
enum class ArrowLook { Enabled, Disabled };
enum class Hold { Released, Held };

Hold HoldOf(ScrollBarPart pressed, ScrollBarPart part) {
  return pressed == part ? Hold::Held : Hold::Released;
}

// A solid triangle of `height` rows, one pixel wide at its tip and two
// wider each row, centred in box and pointing in direction.
void Triangle(TBitmap& target, const TRect& box, Direction direction, int height, Pixel pixel,
              const TRect& clip) {
  const bool vertical = direction == Direction::Up || direction == Direction::Down;
  const int across = vertical ? box.Width() : box.Height();
  const int along = vertical ? box.Height() : box.Width();
  // In a 16 by 16 box with height 4, middle is 7 and start is 6: the rows are 1, 3, 5 and 7 pixels
  // wide, the widest covering 4 to 10. With an even width the spare pixel falls on the far side.
  const int middle = (across - 1) / 2;
  const int start = (along - height) / 2;
  for (int row = 0; row < height; ++row) {
    const bool tip_first = direction == Direction::Up || direction == Direction::Left;
    // Down and right count the lines backwards, so the tip lands on the last line instead of the
    // first.
    const int line = start + (tip_first ? row : height - 1 - row);
    for (int i = middle - row; i <= middle + row; ++i) {
      if (vertical)
        blit::PutPixel(target, box.Left + i, box.Top + line, pixel, clip);
      else
        blit::PutPixel(target, box.Left + line, box.Top + i, pixel, clip);
    }
  }
}

void Arrow(TBitmap& target, const TRect& box, Direction direction, ArrowLook look,
           const TRect& clip) {
  // A quarter of the shorter side keeps the triangle inside the box, since its base is 2 * height
  // - 1 wide; at least the tip is drawn in very small boxes.
  const int height = std::max(1, std::min(box.Width(), box.Height()) / 4);
  if (look == ArrowLook::Enabled)
    return Triangle(target, box, direction, height, PixelOf(clBlack), clip);
  // The highlight copy goes first, one pixel down and right, so that the shadow-coloured one
  // covers all but its edge and the arrow looks engraved.
  Triangle(target, box.Offset(1, 1), direction, height, PixelOf(clBtnHighlight), clip);
  Triangle(target, box, direction, height, PixelOf(clBtnShadow), clip);
}

void ArrowButton(TBitmap& target, const TRect& box, Direction direction, Hold hold, ArrowLook look,
                 const TRect& clip) {
  // A bar less than two pixels long has arrows of length 0.
  if (box.IsEmpty()) return;
  if (hold == Hold::Held) {
    bevel::Pushed(target, box, clip);
    Arrow(target, box.Offset(1, 1), direction, look, clip);
  } else {
    bevel::Raised(target, box, bevel::Edge::ScrollPart, clip);
    Arrow(target, box, direction, look, clip);
  }
}

// The classic track: white and button face in a checkerboard fixed to the
// picture, so neighbouring pieces join up; a held piece shows inverted.
void Track(TBitmap& target, const TRect& area, Hold hold, const TRect& clip) {
  // The loop below writes straight into the rows, so the area must be cut to the picture as well
  // as to clip beforehand.
  const TRect visible = area.Intersect(clip).Intersect(target.BoundsRect());
  if (visible.IsEmpty()) return;
  Pixel light = PixelOf(clBtnHighlight);
  Pixel face = PixelOf(clBtnFace);
  if (hold == Hold::Held) {
    // The mask keeps the inversion to the three colour bytes and leaves the top byte zero.
    light = ~light & 0x00FFFFFF;
    face = ~face & 0x00FFFFFF;
  }
  for (int y = visible.Top; y < visible.Bottom; ++y) {
    Pixel* row = target.ScanLine(y);
    for (int x = visible.Left; x < visible.Right; ++x) row[x] = ((x + y) & 1) ? face : light;
  }
  // Pixels written through ScanLine bypass the drawing functions, so the picture is told of the
  // change here, once for the whole area.
  target.Changed();
}

void PaintTrack(TBitmap& target, const ScrollBarGeometry& bar, ScrollBarPart pressed,
                const TRect& clip) {
  const TRect track = bar.TrackRect();
  // Without a thumb there is no less or more side to hold down, and HitTest reports None for the
  // track, so it is drawn released.
  if (!bar.HasThumb()) return Track(target, track, Hold::Released, clip);
  const TRect thumb = bar.ThumbRect();
  const bool horizontal = bar.Kind() == ScrollBarKind::Horizontal;
  // The two pieces end where the thumb begins and ends, so the pattern is never painted under it.
  // At either end of the range one piece is empty, and Track returns early for it.
  const TRect less = horizontal ? Rect(track.Left, track.Top, thumb.Left, track.Bottom)
                                : Rect(track.Left, track.Top, track.Right, thumb.Top);
  const TRect more = horizontal ? Rect(thumb.Right, track.Top, track.Right, track.Bottom)
                                : Rect(track.Left, thumb.Bottom, track.Right, track.Bottom);
  Track(target, less, HoldOf(pressed, ScrollBarPart::LessTrack), clip);
  Track(target, more, HoldOf(pressed, ScrollBarPart::MoreTrack), clip);
  // The thumb looks the same whether or not it is the pressed part.
  bevel::Raised(target, thumb, bevel::Edge::ScrollPart, clip);
}

}  // namespace

void PaintScrollBar(TBitmap& target, const ScrollBarGeometry& bar, ScrollBarPart pressed) {
  const TRect clip = bar.Bounds();
  const bool horizontal = bar.Kind() == ScrollBarKind::Horizontal;
  // A bar can scroll and still lack a thumb when its track is too short; its arrows then stay
  // enabled.
  const ArrowLook look = bar.CanScroll() ? ArrowLook::Enabled : ArrowLook::Disabled;
  ArrowButton(target, bar.LessArrowRect(), horizontal ? Direction::Left : Direction::Up,
              HoldOf(pressed, ScrollBarPart::LessArrow), look, clip);
  ArrowButton(target, bar.MoreArrowRect(), horizontal ? Direction::Right : Direction::Down,
              HoldOf(pressed, ScrollBarPart::MoreArrow), look, clip);
  PaintTrack(target, bar, pressed, clip);
}

void PaintScrollCorner(TBitmap& target, const TRect& corner) {
  blit::Fill(target, corner, PixelOf(clBtnFace));
}

}  // namespace harbor
