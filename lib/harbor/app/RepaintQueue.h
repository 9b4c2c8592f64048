#pragma once

#include <span>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/PixelScale.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

class TControl;

// Whether a repaint of a control's rectangle first fills it with the
// window's background: not needed where the control covers it all.
enum class Erase { No, Yes };

// A window's repaint bookkeeping: the rectangles marked since the last
// paint, how each is repainted and how much of it goes to the screen, and
// whether the whole client area must be presented again.
class RepaintQueue {
 public:
  // Marks rect of the client area for repainting; of it, shown goes to the
  // screen. A rectangle marked again gathers the erase and what is shown.
  void Mark(const TRect& rect, Erase erase, const TRect& shown, const TRect& client);
  // Forgets every mark and marks the whole client area.
  void MarkAll(const TRect& client);
  // Everything goes to the screen at the next paint (after an exposure).
  void PresentAll() { present_all_ = true; }

  bool Pending() const { return !marks_.empty() || present_all_; }

  // Repaints each mark within area: the background where it is erased,
  // then the visible controls over it, where the mark shows anything.
  // Marks and area are in units; client is in device pixels, scale of them
  // a unit. Forgets the marks, and returns what they show, in client's
  // pixels.
  std::vector<TRect> PaintMarks(TBitmap& client, const TRect& area, TColor background,
                                std::span<TControl* const> controls, const PixelScale& scale);
  // Whether everything is to be presented; forgets it.
  bool TakePresentAll();

 private:
  struct Marked {
    TRect Rect;
    Erase Fill;
    TRect Shown;
  };

  std::vector<Marked> marks_;
  bool present_all_ = false;
};

}  // namespace harbor
