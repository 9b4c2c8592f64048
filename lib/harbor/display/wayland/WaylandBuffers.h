#pragma once

#include <wayland-client.h>

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "harbor/display/common/SharedMemory.h"
#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

// A window's pixels in memory shared with the compositor (wl_shm): a few
// buffers taking turns. The compositor may read a buffer from the commit
// that attaches it until it releases it, so a present writes only into a
// released one, after bringing up to date what that buffer missed while
// it was held; usually two suffice, the one shown and the one written.
class WaylandBuffers {
 public:
  explicit WaylandBuffers(wl_shm* shm);
  ~WaylandBuffers();
  WaylandBuffers(const WaylandBuffers&) = delete;
  WaylandBuffers& operator=(const WaylandBuffers&) = delete;

  // Attaches to surface a buffer holding client, and damages the changed
  // rectangles (in buffer pixels, within client) for the next commit.
  // False where every buffer is held and no more may be made: the present
  // is then owed, and OnOwedFree is called once a buffer is let go.
  bool Attach(wl_surface* surface, const TBitmap& client, std::span<const TRect> changed);

  // Told when a present was owed and a buffer is free again: the whole
  // window is then presented anew.
  std::function<void()> OnOwedFree;

  // How many buffers the compositor holds.
  int Held() const;

 private:
  class Buffer;
  Buffer* FreeBuffer(TSize size);
  void Released();

  wl_shm* shm_;
  std::vector<std::unique_ptr<Buffer>> buffers_;
  bool owed_ = false;
};

}  // namespace harbor
