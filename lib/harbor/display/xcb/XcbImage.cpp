#include "harbor/display/xcb/XcbImage.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "harbor/core/Exceptions.h"

namespace harbor {

XcbImage::XcbImage(XcbConnection& connection, XcbTraffic& traffic, const XcbPixelFormat& format,
                   xcb_window_t window, xcb_gcontext_t gc, PixelTransport transport)
    : connection_(connection),
      traffic_(traffic),
      format_(format),
      window_(window),
      gc_(gc),
      transport_(transport) {}

XcbImage::~XcbImage() { ReleaseMemory(); }

void XcbImage::ReleaseMemory() {
  if (segment_) {
    xcb_shm_detach(connection_.Get(), segment_);
    traffic_.ForgetSegment(segment_);
  }
  segment_ = 0;
  memory_.reset();
  shared_size_ = {};
  parts_ = PresentParts();
}

void XcbImage::Present(const TBitmap& client, std::span<const TRect> rects) {
  if (transport_ == PixelTransport::SharedMemory)
    PutShared(client, rects);
  else
    PutInRequests(client, rects);
}

std::size_t XcbImage::BytesOf(std::span<const TRect> rects) const {
  std::size_t bytes = 0;
  for (const TRect& r : rects) bytes += format_.RowBytes(r.Width()) * std::size_t(r.Height());
  return bytes;
}

void XcbImage::CopyRows(std::uint8_t* to, const TBitmap& client, const TRect& rect,
                        int rows) const {
  const std::size_t row_bytes = format_.RowBytes(rect.Width());
  for (int y = 0; y < rows; ++y, to += row_bytes)
    format_.CopyRow(to, client.ScanLine(rect.Top + y) + rect.Left, rect.Width());
}

// A window that changed size gets new memory, which the server reads none
// of yet. The memory is passed to the server as a descriptor (MIT-SHM 1.2).
void XcbImage::ShareMemoryFor(const TBitmap& client) {
  const TSize size{client.Width(), client.Height()};
  if (memory_ && size == shared_size_) return;
  ReleaseMemory();
  const PresentParts parts(format_.RowBytes(size.Width) * std::size_t(size.Height));
  // A request names its place in the memory in 32 bits.
  if (parts.Bytes() > UINT32_MAX)
    throw Exception(std::string("cannot draw a window: ") + std::strerror(EFBIG));
  memory_ = std::make_unique<SharedMemory>(parts.Bytes());
  parts_ = parts;
  shared_size_ = size;
  segment_ = xcb_generate_id(connection_.Get());
  // The connection closes the descriptor it is given once sent.
  xcb_shm_attach_fd(connection_.Get(), segment_, dup(memory_->Descriptor()), 1);
  traffic_.WatchSegment(segment_, parts_);
}

// The server reads a present's pixels some time after the request; the
// next present may write them only after that (PresentParts). At a tick's
// pace the server's word is long there. A server that does not answer
// within a second is not waited for any longer: a torn picture is better
// than a program that hangs with it.
std::size_t XcbImage::PlaceFor(std::size_t bytes) {
  std::optional<std::size_t> place = parts_.Place(bytes);
  if (place) return *place;
  const TimePoint give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  if (!traffic_.ReadUntil([&] { return (place = parts_.Place(bytes)).has_value(); }, give_up))
    parts_.Abandon();
  return parts_.Place(bytes).value_or(0);
}

// The rectangles go packed, row after row, one after the other, so that a
// present writes, and the server reads, no more memory than it shows.
void XcbImage::PutShared(const TBitmap& client, std::span<const TRect> changed) {
  ShareMemoryFor(client);
  // Rows padded for the server's screen may make rectangles that hold no
  // more pixels than the window take more room than its rows: they then go
  // as the one rectangle holding them all, which fits as the window does.
  std::span<const TRect> rects = changed;
  TRect all;
  if (BytesOf(changed) > parts_.PartBytes()) {
    for (const TRect& r : changed) all = all.Union(r);
    rects = {&all, 1};
  }
  const std::size_t bytes = BytesOf(rects);
  std::size_t offset = PlaceFor(bytes);
  const bool asks = parts_.Sent(bytes);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const TRect& r = rects[i];
    CopyRows(static_cast<std::uint8_t*>(memory_->Data()) + offset, client, r, r.Height());
    const bool last = i + 1 == rects.size();
    xcb_shm_put_image(connection_.Get(), window_, gc_, std::uint16_t(r.Width()),
                      std::uint16_t(r.Height()), 0, 0, std::uint16_t(r.Width()),
                      std::uint16_t(r.Height()), std::int16_t(r.Left), std::int16_t(r.Top),
                      format_.Depth(), XCB_IMAGE_FORMAT_Z_PIXMAP, last && asks ? 1 : 0, segment_,
                      std::uint32_t(offset));
    offset += format_.RowBytes(r.Width()) * std::size_t(r.Height());
  }
}

// A request holds at most the server's largest request (with BIG-REQUESTS,
// which xcb turns on, far more than the core's 256 KB), so a rectangle
// goes in bands of as many rows as fit besides the request's own fields.
void XcbImage::PutInRequests(const TBitmap& client, std::span<const TRect> rects) {
  constexpr std::size_t kRequestFields = sizeof(xcb_put_image_request_t) + 4;
  const std::size_t most_bytes =
      std::size_t(xcb_get_maximum_request_length(connection_.Get())) * 4 - kRequestFields;
  std::vector<std::uint8_t> band;
  for (const TRect& r : rects) {
    const std::size_t row_bytes = format_.RowBytes(r.Width());
    const int rows_per_band = int(std::max<std::size_t>(1, most_bytes / row_bytes));
    for (int top = r.Top; top < r.Bottom; top += rows_per_band) {
      const int rows = std::min(rows_per_band, r.Bottom - top);
      band.resize(row_bytes * std::size_t(rows));
      CopyRows(band.data(), client, Rect(r.Left, top, r.Right, top + rows), rows);
      xcb_put_image(connection_.Get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                    std::uint16_t(r.Width()), std::uint16_t(rows), std::int16_t(r.Left),
                    std::int16_t(top), 0, format_.Depth(), std::uint32_t(band.size()),
                    band.data());
    }
  }
}

}  // namespace harbor
