#pragma once

#include <wayland-client.h>

#include <memory>

#include "harbor/display/common/SharedMemory.h"
#include "harbor/display/wayland/SurfacePresenter.h"

namespace harbor {

// A buffer of pixels in a memory file the compositor maps (wl_shm): a
// window's XRGB8888, or a cursor's ARGB8888. Its release is told as
// wl_buffer.release comes.
class WaylandShmBuffer final : public ShmBuffer {
 public:
  WaylandShmBuffer(wl_shm* shm, TSize size, std::uint32_t format = WL_SHM_FORMAT_XRGB8888);
  ~WaylandShmBuffer() override;
  WaylandShmBuffer(const WaylandShmBuffer&) = delete;
  WaylandShmBuffer& operator=(const WaylandShmBuffer&) = delete;

  TSize Size() const override { return size_; }
  Pixel* Row(int y) override {
    return static_cast<Pixel*>(memory_.Data()) + std::ptrdiff_t(y) * size_.Width;
  }
  wl_buffer* Proxy() const { return proxy_; }

 private:
  static void wl_buffer_release(void* data, wl_buffer*);
  static constexpr wl_buffer_listener kListener{wl_buffer_release};

  TSize size_;
  SharedMemory memory_;
  wl_buffer* proxy_ = nullptr;
};

// The buffers of the compositor's shared memory.
class WaylandBufferPool final : public BufferPool {
 public:
  explicit WaylandBufferPool(wl_shm* shm) : shm_(shm) {}
  std::unique_ptr<ShmBuffer> Make(TSize size) override {
    return std::make_unique<WaylandShmBuffer>(shm_, size);
  }

 private:
  wl_shm* shm_;
};

}  // namespace harbor
