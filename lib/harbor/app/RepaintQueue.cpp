#include "harbor/app/RepaintQueue.h"

#include "harbor/app/Control.h"
#include "harbor/graphics/Blit.h"
#include "harbor/graphics/RectMerge.h"

namespace harbor {

void RepaintQueue::Mark(const TRect& rect, Erase erase, const TRect& shown, const TRect& client) {
  const TRect clipped = rect.Intersect(client);
  if (clipped.IsEmpty()) return;
  const TRect shown_clipped = shown.Intersect(clipped);
  Marked marked{clipped, erase, shown_clipped.IsEmpty() ? TRect{} : shown_clipped};
  // Marks that overlap or nearly touch are painted as one, so that a
  // picture moved by a step has its pixels painted once, not twice. The
  // one mark repaints what the two did: a repaint gives the same pixels
  // wherever it is made.
  AddMerging(
      marks_, marked, [](const Marked& m) { return m.Rect; },
      [](Marked& grown, const Marked& other) {
        grown.Rect = grown.Rect.Union(other.Rect);
        if (other.Fill == Erase::Yes) grown.Fill = Erase::Yes;
        grown.Shown = grown.Shown.Union(other.Shown);
      });
}

void RepaintQueue::MarkAll(const TRect& client) {
  marks_.clear();
  Mark(client, Erase::Yes, client, client);
}

std::vector<TRect> RepaintQueue::PaintMarks(TBitmap& client, const TRect& area, TColor background,
                                            std::span<TControl* const> controls,
                                            const PixelScale& scale) {
  std::vector<TRect> shown;
  for (const Marked& mark : marks_) {
    if (!mark.Shown.IsEmpty()) shown.push_back(scale.Device(mark.Shown));
    // A mark repaints its whole rectangle, but only what it shows can come
    // out different: every change marks what it shows. So only that is
    // painted, which gives the same pixels for a fraction of the copying
    // (a moving picture on a large control changes a small part of it).
    const TRect painted = mark.Shown.Intersect(area);
    if (painted.IsEmpty()) continue;
    const TRect device = scale.Device(painted);
    if (mark.Fill == Erase::Yes) blit::Fill(client, device, PixelOf(background));
    for (TControl* control : controls)
      if (control->Visible() && control->BoundsRect().Intersects(painted))
        control->Paint(client, device, scale);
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
