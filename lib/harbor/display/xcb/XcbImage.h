#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstddef>
#include <memory>
#include <span>

#include "harbor/display/common/SharedMemory.h"
#include "harbor/display/xcb/PresentParts.h"
#include "harbor/display/xcb/XcbConnection.h"
#include "harbor/display/xcb/XcbPixelFormat.h"
#include "harbor/display/xcb/XcbTraffic.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

// How a window's pixels reach the X server.
enum class PixelTransport {
  // From memory shared with it (MIT-SHM): a present sends only the
  // rectangles' places. Only for a server on this machine that has taken
  // such memory from us.
  SharedMemory,
  // Inside the requests themselves, as any server takes them.
  Requests,
};

// A window's pixels as the server takes them, in its own pixel format.
class XcbImage {
 public:
  XcbImage(XcbConnection& connection, XcbTraffic& traffic, const XcbPixelFormat& format,
           xcb_window_t window, xcb_gcontext_t gc, PixelTransport transport);
  ~XcbImage();
  XcbImage(const XcbImage&) = delete;
  XcbImage& operator=(const XcbImage&) = delete;

  // Sends the rectangles of client to the window: within client and merged
  // as MergedWithin gives them.
  void Present(const TBitmap& client, std::span<const TRect> rects);

 private:
  void PutShared(const TBitmap& client, std::span<const TRect> rects);
  void PutInRequests(const TBitmap& client, std::span<const TRect> rects);
  std::size_t PlaceFor(std::size_t bytes);
  void ShareMemoryFor(const TBitmap& client);
  void ReleaseMemory();
  std::size_t BytesOf(std::span<const TRect> rects) const;
  void CopyRows(std::uint8_t* to, const TBitmap& client, const TRect& rect, int rows) const;

  XcbConnection& connection_;
  XcbTraffic& traffic_;
  const XcbPixelFormat& format_;
  xcb_window_t window_;
  xcb_gcontext_t gc_;
  PixelTransport transport_;
  TSize shared_size_;  // the client size the shared memory was made for
  std::unique_ptr<SharedMemory> memory_;
  xcb_shm_seg_t segment_ = 0;
  PresentParts parts_;
};

}  // namespace harbor
