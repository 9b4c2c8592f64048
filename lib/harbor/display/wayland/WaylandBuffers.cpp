#include "harbor/display/wayland/WaylandBuffers.h"

#include <cstring>

#include "harbor/graphics/RectMerge.h"

namespace harbor {

namespace {

// Two buffers take turns; a third covers a compositor that holds the one
// it shows until the next has been drawn. A compositor that holds them all
// is owed the present until it lets one go, rather than given more of our
// memory.
constexpr std::size_t kMostBuffers = 3;

// The buffers are XRGB8888, whose top byte means nothing; weston 10 takes
// it for alpha all the same (its pixman renderer shows a picture with it
// 0, as ours are, black or not at all), so it goes as opaque. The copy is
// most of what a present costs on the CPU, so it goes sixteen pixels at a
// time, in two registers of the widest kind the processor has: the
// compiler does neither for itself at -O2, and then the copy costs about
// what a memcpy of the same rows does, as it does on X11.
__attribute__((target_clones("avx2", "default")))
void CopyOpaque(Pixel* to, const Pixel* from, int count) {
  constexpr Pixel kOpaque = 0xFF000000;
  constexpr int kLanes = 8;
  using Lanes = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
  constexpr Lanes kOpaqueLanes = {kOpaque, kOpaque, kOpaque, kOpaque,
                                  kOpaque, kOpaque, kOpaque, kOpaque};
  const auto copy_block = [&](int x) {
    Lanes first;
    Lanes second;
    std::memcpy(&first, from + x, sizeof first);
    std::memcpy(&second, from + x + kLanes, sizeof second);
    first |= kOpaqueLanes;
    second |= kOpaqueLanes;
    std::memcpy(to + x, &first, sizeof first);
    std::memcpy(to + x + kLanes, &second, sizeof second);
  };
  if (count < 2 * kLanes) {
    for (int x = 0; x < count; ++x) to[x] = from[x] | kOpaque;
    return;
  }
  for (int x = 0; x + 2 * kLanes <= count; x += 2 * kLanes) copy_block(x);
  // The rest as the last block of the row, again over what is done already.
  if (count % (2 * kLanes) != 0) copy_block(count - 2 * kLanes);
}

}  // namespace

class WaylandBuffers::Buffer {
 public:
  Buffer(WaylandBuffers& owner, wl_shm* shm, TSize size)
      : owner_(owner),
        size_(size),
        memory_(std::size_t(size.Width) * std::size_t(size.Height) * sizeof(Pixel)) {
    wl_shm_pool* pool = wl_shm_create_pool(shm, memory_.Descriptor(), int(memory_.Bytes()));
    proxy_ = wl_shm_pool_create_buffer(pool, 0, size.Width, size.Height,
                                       size.Width * int(sizeof(Pixel)), WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    wl_buffer_add_listener(proxy_, &kListener, this);
    missed_.push_back(Bounds(0, 0, size.Width, size.Height));
  }
  ~Buffer() { wl_buffer_destroy(proxy_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  TSize Size() const { return size_; }
  bool Held() const { return held_; }

  // What another buffer showed while this one did not.
  void Missed(std::span<const TRect> changed) {
    for (const TRect& r : changed) AddMerging(missed_, r);
    missed_ = MergedWithin(missed_, Bounds(0, 0, size_.Width, size_.Height));
  }

  // Brings what this buffer missed up to client, and hands it over.
  wl_buffer* CaughtUp(const TBitmap& client) {
    for (const TRect& r : missed_)
      for (int y = r.Top; y < r.Bottom; ++y) CopyOpaque(Row(y) + r.Left, client.ScanLine(y) + r.Left, r.Width());
    missed_.clear();
    held_ = true;
    return proxy_;
  }

 private:
  Pixel* Row(int y) {
    return static_cast<Pixel*>(memory_.Data()) + std::ptrdiff_t(y) * size_.Width;
  }
  static void Released(void* data, wl_buffer*) {
    auto* self = static_cast<Buffer*>(data);
    self->held_ = false;
    self->owner_.Released();
  }
  static constexpr wl_buffer_listener kListener{Released};

  WaylandBuffers& owner_;
  TSize size_;
  SharedMemory memory_;
  wl_buffer* proxy_ = nullptr;
  bool held_ = false;
  std::vector<TRect> missed_;
};

WaylandBuffers::WaylandBuffers(wl_shm* shm) : shm_(shm) {}

WaylandBuffers::~WaylandBuffers() = default;

int WaylandBuffers::Held() const {
  int held = 0;
  for (const auto& buffer : buffers_) held += buffer->Held() ? 1 : 0;
  return held;
}

void WaylandBuffers::Released() {
  if (!owed_) return;
  owed_ = false;
  if (OnOwedFree) OnOwedFree();
}

// A window of another size gets new buffers: those still held go, which
// the compositor allows; it keeps what it shows until the next commit.
WaylandBuffers::Buffer* WaylandBuffers::FreeBuffer(TSize size) {
  std::erase_if(buffers_, [&](const auto& buffer) { return buffer->Size() != size; });
  for (const auto& buffer : buffers_)
    if (!buffer->Held()) return buffer.get();
  if (buffers_.size() >= kMostBuffers) return nullptr;
  return buffers_.emplace_back(std::make_unique<Buffer>(*this, shm_, size)).get();
}

bool WaylandBuffers::Attach(wl_surface* surface, const TBitmap& client,
                            std::span<const TRect> changed) {
  const TSize size{client.Width(), client.Height()};
  Buffer* free = FreeBuffer(size);
  for (const auto& buffer : buffers_)
    if (buffer.get() != free) buffer->Missed(changed);
  if (!free) {
    owed_ = true;
    return false;
  }
  free->Missed(changed);
  wl_surface_attach(surface, free->CaughtUp(client), 0, 0);
  for (const TRect& r : changed) wl_surface_damage_buffer(surface, r.Left, r.Top, r.Width(), r.Height());
  return true;
}

}  // namespace harbor
