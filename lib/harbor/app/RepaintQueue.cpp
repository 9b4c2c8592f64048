#include "harbor/app/RepaintQueue.h"

#include "harbor/app/Control.h"
#include "harbor/graphics/Blit.h"

namespace harbor {

void RepaintQueue::Mark(const TRect& rect, Erase erase, const TRect& shown, const TRect& client) {
  const TRect clipped = rect.Intersect(client);
  if (clipped.IsEmpty()) return;
  const TRect shown_clipped = shown.Intersect(clipped);
  for (Marked& mark : marks_) {
    if (mark.Rect == clipped) {
      if (erase == Erase::Yes) mark.Fill = Erase::Yes;
      mark.Shown = mark.Shown.Union(shown_clipped.IsEmpty() ? TRect{} : shown_clipped);
      return;
    }
  }
  marks_.push_back({clipped, erase, shown_clipped.IsEmpty() ? TRect{} : shown_clipped});
}

void RepaintQueue::MarkAll(const TRect& client) {
  marks_.clear();
  Mark(client, Erase::Yes, client, client);
}

std::vector<TRect> RepaintQueue::PaintMarks(TBitmap& client, const TRect& area, TColor background,
                                            std::span<TControl* const> controls) {
  std::vector<TRect> shown;
  for (const Marked& mark : marks_) {
    if (!mark.Shown.IsEmpty()) shown.push_back(mark.Shown);
    // A mark repaints its whole rectangle, but only what it shows can come
    // out different: every change marks what it shows. So only that is
    // painted, which gives the same pixels for a fraction of the copying
    // (a moving picture on a large control changes a small part of it).
    const TRect painted = mark.Shown.Intersect(area);
    if (painted.IsEmpty()) continue;
    if (mark.Fill == Erase::Yes) blit::Fill(client, painted, PixelOf(background));
    for (TControl* control : controls)
      if (control->Visible() && control->BoundsRect().Intersects(painted))
        control->Paint(client, painted);
  }
  marks_.clear();
  return shown;
}

bool RepaintQueue::TakePresentAll() {
  const bool all = present_all_;
  present_all_ = false;
  return all;
}

}  // namespace harbor
