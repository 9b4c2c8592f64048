#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <span>
#include <vector>

#include "harbor/display/xcb/XcbConnection.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

// A window's pixels as the server takes them: a large present from a memory
// segment shared with it (MIT-SHM) where the server offers one, so that it
// sends only the rectangles' places; a small one, and any where the server
// shares no memory, inside the requests themselves. The
// layer's pixels (0x00RRGGBB) are the server's own where its screen is
// 24-bit true colour in 32-bit pixels, which XcbDisplay makes sure of.
class XcbImage {
 public:
  XcbImage(XcbConnection& connection, xcb_window_t window, xcb_gcontext_t gc,
           bool shared_memory);
  ~XcbImage();
  XcbImage(const XcbImage&) = delete;
  XcbImage& operator=(const XcbImage&) = delete;

  // Sends the changed rectangles of client to the window. The server reads
  // the shared memory after the request has gone, so the segment is written
  // again only once it has said it has read it (Completed); a present in
  // requests leaves the segment alone.
  void Present(const TBitmap& client, std::span<const TRect> changed);

  // Whether the server still has the last present to read.
  bool Busy() const { return busy_; }
  // Whether the event is the server's word that it has read this image's
  // segment; the image is then free.
  bool Completed(const xcb_generic_event_t& event);
  // The server's word is not waited for any longer.
  void Abandon() { busy_ = false; }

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
  std::size_t bytes_ = 0;
  xcb_shm_seg_t segment_ = 0;
  bool busy_ = false;
};

// The rectangles to send for changed, within bounds: overlapping or nearby
// ones are merged where the merged one is not much larger than the two, so
// that one step of a moving picture goes as one request.
std::vector<TRect> RectanglesToSend(std::span<const TRect> changed, const TRect& bounds);

}  // namespace harbor
