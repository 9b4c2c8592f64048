#include "harbor/display/xcb/XcbImage.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

constexpr int kBytesPerPixel = 4;
constexpr std::uint8_t kDepth = 24;
// Up to this many bytes a present goes inside its requests even where the
// server shares memory: a tick's few rectangles cost the server a copy no
// dearer than reading them from the segment, and the program no wake-up for
// the server's word that it has read them.
constexpr std::size_t kSharedFromBytes = 64 * 1024;

std::int64_t Area(const TRect& r) { return std::int64_t(r.Width()) * r.Height(); }

std::size_t BytesOf(std::span<const TRect> rects) {
  std::size_t bytes = 0;
  for (const TRect& r : rects) bytes += std::size_t(Area(r)) * kBytesPerPixel;
  return bytes;
}

// Two rectangles go as one where the one holding both covers at most a
// quarter more than they do.
bool WorthMerging(const TRect& a, const TRect& b) {
  return Area(a.Union(b)) * 4 <= (Area(a) + Area(b)) * 5;
}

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
  if (memory_) munmap(memory_, bytes_);
  segment_ = 0;
  memory_ = nullptr;
  bytes_ = 0;
  width_ = height_ = 0;
  busy_ = false;
}

// The segment is passed to the server as a descriptor, so nothing of it
// outlives the program, whatever way it ends.
void XcbImage::Resize(int width, int height) {
  Release();
  bytes_ = std::size_t(width) * std::size_t(height) * kBytesPerPixel;
  const int fd = memfd_create("harbor-window", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, off_t(bytes_)) != 0 ||
      (memory_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED) {
    const int error = errno;
    if (fd >= 0) close(fd);
    memory_ = nullptr;
    bytes_ = 0;
    throw Exception(std::string("cannot draw a window: ") + std::strerror(error));
  }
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
  busy_ = false;
  return true;
}

void XcbImage::Present(const TBitmap& client, std::span<const TRect> changed) {
  const std::vector<TRect> rects = RectanglesToSend(changed, client.BoundsRect());
  if (rects.empty()) return;
  if (shared_memory_ && BytesOf(rects) > kSharedFromBytes)
    PutShared(client, rects);
  else
    PutInRequests(client, rects);
}

void XcbImage::PutShared(const TBitmap& client, std::span<const TRect> rects) {
  if (client.Width() != width_ || client.Height() != height_)
    Resize(client.Width(), client.Height());
  auto* pixels = static_cast<Pixel*>(memory_);
  for (const TRect& r : rects) {
    const std::size_t row_bytes = std::size_t(r.Width()) * kBytesPerPixel;
    for (int y = r.Top; y < r.Bottom; ++y)
      std::memcpy(pixels + std::size_t(y) * std::size_t(width_) + r.Left,
                  client.ScanLine(y) + r.Left, row_bytes);
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const TRect& r = rects[i];
    const bool last = i + 1 == rects.size();
    xcb_shm_put_image(connection_.Get(), window_, gc_, std::uint16_t(width_),
                      std::uint16_t(height_), std::uint16_t(r.Left), std::uint16_t(r.Top),
                      std::uint16_t(r.Width()), std::uint16_t(r.Height()), std::int16_t(r.Left),
                      std::int16_t(r.Top), kDepth, XCB_IMAGE_FORMAT_Z_PIXMAP, last ? 1 : 0,
                      segment_, 0);
  }
  busy_ = true;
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
