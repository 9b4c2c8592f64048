#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <span>
#include <vector>

#include "harbor/display/xcb/PresentParts.h"
#include "harbor/display/xcb/XcbConnection.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

// A window's pixels as the server takes them: from a memory segment shared
// with it (MIT-SHM) where the server offers one, so that a present sends
// only the rectangles' places, else inside the requests themselves. The
// layer's pixels (0x00RRGGBB) are the server's own where its screen is
// 24-bit true colour in 32-bit pixels, which XcbDisplay makes sure of.
class XcbImage {
 public:
  XcbImage(XcbConnection& connection, xcb_window_t window, xcb_gcontext_t gc,
           bool shared_memory);
  ~XcbImage();
  XcbImage(const XcbImage&) = delete;
  XcbImage& operator=(const XcbImage&) = delete;

  // Sends the rectangles of client to the window, as RectanglesToSend gives
  // them. The server reads the shared memory after the request has gone, so
  // a part of it is written again only once the server has said it has read
  // it (Completed; PresentParts).
  void Present(const TBitmap& client, std::span<const TRect> rects);

  // Whether presenting these rectangles of client must wait for the
  // server's word first.
  bool Busy(const TBitmap& client, std::span<const TRect> rects) const;
  // Whether the event is the server's word that it has read this image's
  // pixels.
  bool Completed(const xcb_generic_event_t& event);
  // The server's word is not waited for any longer.
  void Abandon() { parts_.Abandon(); }

 private:
  void Resize(int width, int height);
  void Release();
  void PutShared(const TBitmap& client, std::span<const TRect> rects);
  void PutInRequests(const TBitmap& client, std::span<const TRect> rects);

  XcbConnection& connection_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  bool shared_memory_;
  std::uint8_t completion_event_ = 0;
  int width_ = 0;
  int height_ = 0;
  void* memory_ = nullptr;
  xcb_shm_seg_t segment_ = 0;
  PresentParts parts_;
};

// The rectangles to send for changed, within bounds: overlapping or nearby
// ones are merged where the merged one is not much larger than the two, so
// that one step of a moving picture goes as one request. Together they
// never hold more pixels than bounds, so that they fit one window's room
// packed one after the other; ones that would are sent as the one
// rectangle holding them all.
std::vector<TRect> RectanglesToSend(std::span<const TRect> changed, const TRect& bounds);

}  // namespace harbor
