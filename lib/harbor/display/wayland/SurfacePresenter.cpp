#include "harbor/display/wayland/SurfacePresenter.h"

#include <algorithm>
#include <cstring>

#include "harbor/graphics/RectMerge.h"

namespace harbor {

namespace {

// The buffers are XRGB8888, whose top byte means nothing; weston 10 takes
// it for alpha all the same (its pixman renderer shows a picture with it
// 0, as ours are, black or not at all), so it goes as opaque. The copy is
// most of what a present costs on the CPU, so it goes sixteen pixels at a
// time, in two registers of the widest kind the processor has: the
// compiler does neither for itself at -O2, and then the copy costs about
// what a memcpy of the same rows does, as it does on X11.
__attribute__((target_clones("avx2", "default"))) void CopyOpaque(Pixel* to, const Pixel* from,
                                                                  int count) {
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

void AddMissed(ShmBuffer& buffer, std::span<const TRect> changed) {
  for (const TRect& r : changed) AddMerging(buffer.Missed, r);
  const TSize size = buffer.Size();
  buffer.Missed = MergedWithin(buffer.Missed, Bounds(0, 0, size.Width, size.Height));
}

// Brings what the buffer missed up to client.
void CatchUp(ShmBuffer& buffer, const TBitmap& client) {
  for (const TRect& r : buffer.Missed)
    for (int y = r.Top; y < r.Bottom; ++y)
      CopyOpaque(buffer.Row(y) + r.Left, client.ScanLine(y) + r.Left, r.Width());
  buffer.Missed.clear();
}

}  // namespace

void ShmBuffer::Released() {
  held_ = false;
  if (OnReleased) OnReleased();
}

SurfacePresenter::SurfacePresenter(SurfaceCalls& surface, BufferPool& pool)
    : surface_(surface), pool_(pool) {}

int SurfacePresenter::Held() const {
  return int(std::count_if(buffers_.begin(), buffers_.end(),
                           [](const auto& buffer) { return buffer->Held(); }));
}

void SurfacePresenter::Released() {
  if (!owed_) return;
  owed_ = false;
  if (OnOwedFree) OnOwedFree();
}

// A window of another size gets new buffers: those still held go, which
// the compositor allows; it keeps what it shows until the next commit. A
// new buffer has missed everything.
ShmBuffer* SurfacePresenter::Writable(TSize size) {
  if (pending_ && pending_->Size() == size) return pending_;
  std::erase_if(buffers_, [&](const auto& buffer) { return buffer->Size() != size; });
  if (pending_ && pending_->Size() != size) pending_ = nullptr;
  for (const auto& buffer : buffers_)
    if (!buffer->Held()) return buffer.get();
  if (buffers_.size() >= kMostBuffers) return nullptr;
  ShmBuffer& made = *buffers_.emplace_back(pool_.Make(size));
  made.Missed.push_back(Bounds(0, 0, size.Width, size.Height));
  made.OnReleased = [this] { Released(); };
  return &made;
}

void SurfacePresenter::Present(const TBitmap& client, std::span<const TRect> changed,
                               const PixelScale& scale) {
  ShmBuffer* buffer = Writable({client.Width(), client.Height()});
  for (const auto& other : buffers_)
    if (other.get() != buffer) AddMissed(*other, changed);
  if (!buffer) {
    owed_ = true;
    return;
  }
  AddMissed(*buffer, changed);
  CatchUp(*buffer, client);
  buffer->SetScale(scale);
  if (buffer != pending_) damage_.clear();
  pending_ = buffer;
  for (const TRect& r : changed) AddMerging(damage_, r);
  if (!awaiting_frame_) Commit(*buffer);
}

void SurfacePresenter::FrameDone() {
  awaiting_frame_ = false;
  if (pending_) Commit(*pending_);
}

void SurfacePresenter::Forget() {
  pending_ = nullptr;
  damage_.clear();
}

void SurfacePresenter::Unmapped() {
  Forget();
  awaiting_frame_ = false;
}

void SurfacePresenter::Commit(ShmBuffer& buffer) {
  surface_.Attach(buffer);
  for (const TRect& r : damage_) surface_.Damage(r);
  surface_.RequestFrame();
  surface_.Commit();
  buffer.Hold();
  awaiting_frame_ = true;
  pending_ = nullptr;
  damage_.clear();
}

}  // namespace harbor
