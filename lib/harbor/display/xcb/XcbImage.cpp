#include "harbor/display/xcb/XcbImage.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "harbor/core/Exceptions.h"
#include "harbor/core/Prefault.h"
#include "harbor/graphics/RectMerge.h"

namespace harbor {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kDepth = 24;

}  // namespace

std::vector<TRect> RectanglesToSend(std::span<const TRect> changed, const TRect& bounds) {
  std::vector<TRect> rects;
  for (const TRect& area : changed) {
    TRect part = area.Intersect(bounds);
    if (part.IsEmpty()) continue;
    for (auto other = rects.begin(); other != rects.end();) {
      if (WorthMerging(part, *other)) {
        part = part.Union(*other);
        other = rects.erase(other);
      } else {
        ++other;
      }
    }
    rects.push_back(part);
  }
  std::int64_t pixels = 0;
  for (const TRect& r : rects) pixels += std::int64_t(r.Width()) * r.Height();
  if (pixels > std::int64_t(bounds.Width()) * bounds.Height()) {
    TRect all;
    for (const TRect& r : rects) all = all.Union(r);
    rects.assign(1, all);
  }
  return rects;
}

XcbImage::XcbImage(XcbConnection& connection, xcb_window_t window, xcb_gcontext_t gc,
                   bool shared_memory)
    : connection_(connection), window_(window), gc_(gc), shared_memory_(shared_memory) {
  if (shared_memory_)
    completion_event_ =
        std::uint8_t(xcb_get_extension_data(connection_.Get(), &xcb_shm_id)->first_event +
                     XCB_SHM_COMPLETION);
}

XcbImage::~XcbImage() { Release(); }

void XcbImage::Release() {
  if (segment_) xcb_shm_detach(connection_.Get(), segment_);
  if (memory_) munmap(memory_, parts_.Bytes());
  segment_ = 0;
  memory_ = nullptr;
  width_ = height_ = 0;
  parts_ = PresentParts();
}

// The segment is passed to the server as a descriptor, so nothing of it
// outlives the program, whatever way it ends. Only the pages a present
// writes take memory.
void XcbImage::Resize(int width, int height) {
  Release();
  const PresentParts parts(std::size_t(width) * std::size_t(height) * kBytesPerPixel);
  const std::size_t bytes = parts.Bytes();
  // A request names its place in the segment in 32 bits.
  if (bytes > UINT32_MAX)
    throw Exception(std::string("cannot draw a window: ") + std::strerror(EFBIG));
  const int fd = memfd_create("harbor-window", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(bytes)) != 0 ||
      (memory_ = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED) {
    const int error = errno;
    if (fd >= 0) close(fd);
    memory_ = nullptr;
    throw Exception(std::string("cannot draw a window: ") + std::strerror(error));
  }
  // A window's first presents are whole: they soon go through both parts.
  PrefaultForWriting(memory_, bytes);
  parts_ = parts;
  segment_ = xcb_generate_id(connection_.Get());
  // The connection takes the descriptor and closes it once sent.
  xcb_shm_attach_fd(connection_.Get(), segment_, fd, 1);
  width_ = width;
  height_ = height;
}

bool XcbImage::Completed(const xcb_generic_event_t& event) {
  if (!shared_memory_ || (event.response_type & 0x7F) != completion_event_) return false;
  const auto& done = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
  if (done.shmseg != segment_ || done.drawable != window_) return false;
  parts_.Read();
  return true;
}

namespace {

std::size_t BytesOf(std::span<const TRect> rects) {
  std::size_t bytes = 0;
  for (const TRect& r : rects) bytes += std::size_t(r.Width()) * std::size_t(r.Height());
  return bytes * kBytesPerPixel;
}

}  // namespace

// A window that changed size gets new memory, which the server reads none
// of yet.
bool XcbImage::Busy(const TBitmap& client, std::span<const TRect> rects) const {
  return shared_memory_ && client.Width() == width_ && client.Height() == height_ &&
         !parts_.Place(BytesOf(rects));
}

void XcbImage::Present(const TBitmap& client, std::span<const TRect> rects) {
  if (shared_memory_)
    PutShared(client, rects);
  else
    PutInRequests(client, rects);
}

// The rectangles go packed, row after row, one after the other, so that a
// present writes, and the server reads, no more memory than it shows.
void XcbImage::PutShared(const TBitmap& client, std::span<const TRect> rects) {
  if (client.Width() != width_ || client.Height() != height_)
    Resize(client.Width(), client.Height());
  // Busy() is false here: the caller has waited for the server's word.
  const std::size_t bytes = BytesOf(rects);
  std::size_t offset = parts_.Place(bytes).value_or(0);
  const bool asks = parts_.Sent(bytes);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const TRect& r = rects[i];
    const std::size_t row_bytes = std::size_t(r.Width()) * kBytesPerPixel;
    auto* packed = static_cast<std::uint8_t*>(memory_) + offset;
    for (int y = r.Top; y < r.Bottom; ++y, packed += row_bytes)
      std::memcpy(packed, client.ScanLine(y) + r.Left, row_bytes);
    const bool last = i + 1 == rects.size();
    xcb_shm_put_image(connection_.Get(), window_, gc_, std::uint16_t(r.Width()),
                      std::uint16_t(r.Height()), 0, 0, std::uint16_t(r.Width()),
                      std::uint16_t(r.Height()), std::int16_t(r.Left), std::int16_t(r.Top),
                      kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, last && asks ? 1 : 0, segment_,
                      std::uint32_t(offset));
    offset += row_bytes * std::size_t(r.Height());
  }
}

// A request holds at most the server's maximum length, so a rectangle goes
// in bands of as many rows as fit.
void XcbImage::PutInRequests(const TBitmap& client, std::span<const TRect> rects) {
  const std::size_t most_bytes = std::size_t(xcb_get_maximum_request_length(connection_.Get())) * 4 - 64;
  std::vector<std::uint8_t> band;
  for (const TRect& r : rects) {
    const std::size_t row_bytes = std::size_t(r.Width()) * kBytesPerPixel;
    const int rows_per_band = int(std::max<std::size_t>(1, most_bytes / row_bytes));
    for (int top = r.Top; top < r.Bottom; top += rows_per_band) {
      const int rows = std::min(rows_per_band, r.Bottom - top);
      band.resize(row_bytes * std::size_t(rows));
      for (int y = 0; y < rows; ++y)
        std::memcpy(band.data() + row_bytes * std::size_t(y), client.ScanLine(top + y) + r.Left,
                    row_bytes);
      xcb_put_image(connection_.Get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                    std::uint16_t(r.Width()), std::uint16_t(rows), std::int16_t(r.Left),
                    std::int16_t(top), 0, kDepth, std::uint32_t(band.size()), band.data());
    }
  }
}

}  // namespace harbor
