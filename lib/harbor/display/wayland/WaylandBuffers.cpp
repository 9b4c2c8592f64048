/*
 * Lays one wl_buffer over a whole shared memory file, its rows packed without padding, and hands
 * the compositor's release to Released.
 */
#include "harbor/display/wayland/WaylandBuffers.h"

namespace harbor {

WaylandShmBuffer::WaylandShmBuffer(wl_shm* shm, TSize size, std::uint32_t format)
    : size_(size), memory_(std::size_t(size.Width) * std::size_t(size.Height) * sizeof(Pixel)) {
  wl_shm_pool* pool = wl_shm_create_pool(shm, memory_.Descriptor(), int(memory_.Bytes()));
  proxy_ = wl_shm_pool_create_buffer(pool, 0, size.Width, size.Height,
                                     size.Width * int(sizeof(Pixel)), format);
  // The buffer keeps the memory mapped on the compositor's side, so the pool is not needed past
  // this point.
  wl_shm_pool_destroy(pool);
  wl_buffer_add_listener(proxy_, &kListener, this);
}

WaylandShmBuffer::~WaylandShmBuffer() {
  wl_buffer_destroy(proxy_);
}

void WaylandShmBuffer::wl_buffer_release(void* data, wl_buffer*) {
  static_cast<WaylandShmBuffer*>(data)->Released();
}

}  // namespace harbor
