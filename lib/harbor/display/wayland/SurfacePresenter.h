#pragma once

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "harbor/graphics/Bitmap.h"
#include "harbor/graphics/PixelScale.h"
#include "harbor/graphics/Rect.h"

namespace harbor {

// A buffer of a window's pixels, in memory shared with the compositor
// (wl_shm), drawn at one scale. The compositor may read it from the commit
// that attaches it until it releases it (wl_buffer.release).
class ShmBuffer {
 public:
  virtual ~ShmBuffer() = default;
  virtual TSize Size() const = 0;
  virtual Pixel* Row(int y) = 0;

  PixelScale Scale() const { return scale_; }
  void SetScale(const PixelScale& scale) { scale_ = scale; }
  bool Held() const { return held_; }
  void Hold() { held_ = true; }
  // wl_buffer.release: the compositor reads it no more.
  void Released();
  std::function<void()> OnReleased;

  // What other buffers showed while this one did not: brought up to date
  // before it is written.
  std::vector<TRect> Missed;

 private:
  PixelScale scale_;
  bool held_ = false;
};

// Where a window's buffers come from: wl_shm, or a test's memory.
class BufferPool {
 public:
  virtual std::unique_ptr<ShmBuffer> Make(TSize size) = 0;

 protected:
  ~BufferPool() = default;
};

// What a window's presents ask of its wl_surface: an interface, so that the
// logic of buffers and frames can be tested against a fake.
class SurfaceCalls {
 public:
  // wl_surface.attach of a buffer, at its scale: the buffer scale, or the
  // viewport's destination, goes with it.
  virtual void Attach(ShmBuffer& buffer) = 0;
  // wl_surface.damage_buffer, in the buffer's pixels.
  virtual void Damage(const TRect& pixels) = 0;
  // wl_surface.frame: FrameDone comes once the compositor has shown what
  // the next commit brings.
  virtual void RequestFrame() = 0;
  virtual void Commit() = 0;

 protected:
  ~SurfaceCalls() = default;
};

// A window's pixels on their way to the compositor, as the clients held up
// as models send them: a present writes the pixels that changed into a
// buffer the compositor does not hold, after bringing up to date what that
// buffer missed, and commits it with those rectangles damaged, asking for a
// frame callback; while that callback has not come (the compositor has not
// shown the last commit yet, or does not show the window at all) presents
// go on writing into the same buffer and gather its damage, and the
// callback brings the window up to date in one commit. Two buffers take
// turns, a third covers a compositor that holds the one it shows until the
// next is drawn; where it holds all three the present is owed until it lets
// one go, rather than given more of our memory.
class SurfacePresenter {
 public:
  static constexpr std::size_t kMostBuffers = 3;

  SurfacePresenter(SurfaceCalls& surface, BufferPool& pool);

  // client is the window's pixels at scale, changed rectangles of them.
  void Present(const TBitmap& client, std::span<const TRect> changed, const PixelScale& scale);
  // wl_callback.done of the last frame asked for.
  void FrameDone();
  // What was written since the last commit is not to be committed: the
  // window's size changed meanwhile.
  void Forget();
  // The surface was unmapped: no frame callback comes for it any more,
  // and the next present after it is mapped again commits at once.
  void Unmapped();

  // Told when a present was owed and a buffer is free again: the whole
  // window is then presented anew.
  std::function<void()> OnOwedFree;

  // Whether a commit waits for the compositor's frame callback.
  bool AwaitingFrame() const { return awaiting_frame_; }
  // Whether presents were written that the next frame callback commits.
  bool CommitOwed() const { return pending_ != nullptr; }
  int Held() const;
  std::size_t Buffers() const { return buffers_.size(); }

 private:
  ShmBuffer* Writable(TSize size);
  void Commit(ShmBuffer& buffer);
  void Released();

  SurfaceCalls& surface_;
  BufferPool& pool_;
  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  ShmBuffer* pending_ = nullptr;  // written since the last commit
  std::vector<TRect> damage_;     // of pending_
  bool awaiting_frame_ = false;
  bool owed_ = false;
};

}  // namespace harbor
