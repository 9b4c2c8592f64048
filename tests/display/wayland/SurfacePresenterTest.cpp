// A window's pixels on their way to the compositor, against a surface that
// records the requests and buffers in plain memory: commits paced by frame
// callbacks, buffers held and released, each buffer brought up to date with
// what it missed before it is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harbor/display/wayland/SurfacePresenter.h"

namespace harbor {
namespace {

class MemoryBuffer final : public ShmBuffer {
 public:
  MemoryBuffer(TSize size, int id)
      : Id(id), size_(size), pixels_(std::size_t(size.Width) * std::size_t(size.Height)) {}
  TSize Size() const override { return size_; }
  Pixel* Row(int y) override { return pixels_.data() + std::ptrdiff_t(y) * size_.Width; }

  const int Id;

 private:
  TSize size_;
  std::vector<Pixel> pixels_;
};

class MemoryPool final : public BufferPool {
 public:
  std::unique_ptr<ShmBuffer> Make(TSize size) override {
    return std::make_unique<MemoryBuffer>(size, made_++);
  }

 private:
  int made_ = 0;
};

// What one commit carried.
struct Commit {
  int buffer = -1;
  PixelScale scale;
  std::vector<TRect> damage;
  bool frame_asked = false;
};

class RecordingSurface final : public SurfaceCalls {
 public:
  void Attach(ShmBuffer& buffer) override {
    attached_ = &static_cast<MemoryBuffer&>(buffer);
    next_.buffer = attached_->Id;
    next_.scale = buffer.Scale();
  }
  void Damage(const TRect& pixels) override { next_.damage.push_back(pixels); }
  void RequestFrame() override { next_.frame_asked = true; }
  void Commit() override {
    Commits.push_back(next_);
    Shown = attached_;
    next_ = {};
  }

  std::vector<struct Commit> Commits;
  MemoryBuffer* Shown = nullptr;  // the buffer of the last commit

 private:
  MemoryBuffer* attached_ = nullptr;
  struct Commit next_;
};

// Pixels that differ from one present to the next.
Pixel Pattern(int x, int y, int round) {
  return PixelFromRGB(std::uint8_t(x * 3 + round * 40), std::uint8_t(y * 5), std::uint8_t(round));
}

void Fill(TBitmap& client, TSize size, int round) {
  client.SetSize(size.Width, size.Height);
  for (int y = 0; y < size.Height; ++y)
    for (int x = 0; x < size.Width; ++x) client.ScanLine(y)[x] = Pattern(x, y, round);
}

void Change(TBitmap& client, const TRect& r, int round) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) client.ScanLine(y)[x] = Pattern(x, y, round);
}

// The buffer shows the client exactly, opaque.
::testing::AssertionResult Shows(MemoryBuffer& buffer, const TBitmap& client) {
  for (int y = 0; y < client.Height(); ++y)
    for (int x = 0; x < client.Width(); ++x)
      if (buffer.Row(y)[x] != (client.ScanLine(y)[x] | 0xFF000000))
        return ::testing::AssertionFailure()
               << "buffer " << buffer.Id << " differs at (" << x << ", " << y << ")";
  return ::testing::AssertionSuccess();
}

class SurfacePresenterTest : public ::testing::Test {
 protected:
  static constexpr TSize kSize{40, 30};

  void Present(std::vector<TRect> changed, const PixelScale& scale = {}) {
    ++round_;
    for (const TRect& r : changed) Change(client_, r, round_);
    presenter_.Present(client_, changed, scale);
  }
  std::size_t Commits() const { return surface_.Commits.size(); }
  const Commit& LastCommit() const { return surface_.Commits.back(); }

  RecordingSurface surface_;
  MemoryPool pool_;
  SurfacePresenter presenter_{surface_, pool_};
  void SetUp() override { Fill(client_, kSize, 0); }

  TBitmap client_;
  int round_ = 0;
};

TEST_F(SurfacePresenterTest, TheFirstPresentCommitsAtOnceAskingForAFrame) {
  Present({Bounds(0, 0, 40, 30)});
  ASSERT_EQ(Commits(), 1u);
  EXPECT_EQ(LastCommit().damage, (std::vector<TRect>{Bounds(0, 0, 40, 30)}));
  EXPECT_TRUE(LastCommit().frame_asked);
  EXPECT_TRUE(presenter_.AwaitingFrame());
  EXPECT_TRUE(Shows(*surface_.Shown, client_));
}

// The compositor has not shown the last commit (or shows the window not at
// all): presents gather in a buffer it does not hold, and its frame
// callback brings the window up to date in one commit.
TEST_F(SurfacePresenterTest, PresentsWhileNoFrameCallbackCameAreCommittedInOneWhenItComes) {
  Present({Bounds(0, 0, 40, 30)});
  for (int tick = 0; tick < 20; ++tick) Present({Bounds(tick, 10, 5, 4)});
  EXPECT_EQ(Commits(), 1u) << "no commit before the frame callback";
  EXPECT_TRUE(presenter_.CommitOwed());

  presenter_.FrameDone();
  ASSERT_EQ(Commits(), 2u);
  EXPECT_NE(LastCommit().buffer, surface_.Commits[0].buffer) << "the held buffer was written";
  EXPECT_EQ(LastCommit().damage, (std::vector<TRect>{Bounds(0, 10, 24, 4)}));
  EXPECT_TRUE(Shows(*surface_.Shown, client_));

  presenter_.FrameDone();
  EXPECT_EQ(Commits(), 2u) << "nothing new to commit";
  EXPECT_FALSE(presenter_.AwaitingFrame());
  Present({Bounds(30, 0, 2, 2)});
  EXPECT_EQ(Commits(), 3u) << "committed at once";
}

// Two buffers take turns as the compositor releases them; each is brought
// up to date with what the other showed meanwhile before it is shown again.
TEST_F(SurfacePresenterTest, AReleasedBufferIsReusedCaughtUpWithWhatItMissed) {
  Present({Bounds(0, 0, 40, 30)});
  std::vector<MemoryBuffer*> shown{surface_.Shown};
  const std::vector<TRect> rounds[] = {
      {Bounds(3, 3, 10, 10)}, {Bounds(20, 5, 8, 20), Bounds(0, 25, 40, 5)},
      {Bounds(1, 1, 1, 1)},   {Bounds(10, 0, 30, 3)},
      {Bounds(0, 0, 2, 30)},  {Bounds(15, 15, 10, 10)},
  };
  for (const auto& changed : rounds) {
    SCOPED_TRACE("round " + std::to_string(&changed - rounds));
    presenter_.FrameDone();
    Present(changed);
    // The compositor lets the one before go once the new one is latched.
    shown.back()->Released();
    shown.push_back(surface_.Shown);
    EXPECT_TRUE(Shows(*surface_.Shown, client_));
    EXPECT_EQ(LastCommit().damage, changed);
  }
  EXPECT_EQ(presenter_.Buffers(), 2u);
}

// Where the compositor holds every buffer, the present is owed until it
// lets one go, rather than given more of our memory; the window is then
// presented whole.
TEST_F(SurfacePresenterTest, WhileEveryBufferIsHeldThePresentIsOwedUntilOneIsReleased) {
  int owed_free = 0;
  presenter_.OnOwedFree = [&] { ++owed_free; };
  std::vector<MemoryBuffer*> held;
  for (std::size_t i = 0; i < SurfacePresenter::kMostBuffers; ++i) {
    Present({Bounds(0, 0, 40, 30)});
    held.push_back(surface_.Shown);
    presenter_.FrameDone();
  }
  Present({Bounds(5, 5, 5, 5)});
  EXPECT_EQ(Commits(), SurfacePresenter::kMostBuffers);
  EXPECT_EQ(presenter_.Buffers(), SurfacePresenter::kMostBuffers);
  EXPECT_EQ(owed_free, 0);

  held[0]->Released();
  EXPECT_EQ(owed_free, 1);
  held[1]->Released();
  EXPECT_EQ(owed_free, 1) << "told once";
  Present({Bounds(0, 0, 40, 30)});
  EXPECT_TRUE(Shows(*surface_.Shown, client_));
}

// Each buffer is drawn at one scale, which goes with it to the surface; a
// window of another size (at another scale, or resized) gets new buffers.
TEST_F(SurfacePresenterTest, ABufferCarriesItsScaleAndAnotherSizeGetsNewBuffers) {
  struct Case {
    double scale;
    TSize units;
  };
  for (const Case& c : {Case{1, {20, 15}}, Case{2, {20, 15}}, Case{1.5, {20, 15}},
                        Case{3, {7, 5}}}) {
    SCOPED_TRACE("scale " + std::to_string(c.scale));
    const PixelScale scale(c.scale);
    const TSize pixels = scale.Device(c.units);
    Fill(client_, pixels, round_);
    presenter_.FrameDone();
    Present({Bounds(0, 0, pixels.Width, pixels.Height)}, scale);
    EXPECT_EQ(LastCommit().scale, scale);
    EXPECT_EQ(surface_.Shown->Size(), pixels);
    EXPECT_TRUE(Shows(*surface_.Shown, client_));
    EXPECT_EQ(presenter_.Buffers(), 1u) << "the buffers of the other size went";
  }
}

// A configure of another size answers: what was gathered for the old size
// is not committed. An unmapped window gets no frame callback: once mapped
// again, its first present commits at once.
TEST_F(SurfacePresenterTest, WhatWasForgottenOrUnmappedWaitsForNoFrameCallback) {
  Present({Bounds(0, 0, 40, 30)});
  Present({Bounds(1, 1, 4, 4)});
  presenter_.Forget();
  EXPECT_FALSE(presenter_.CommitOwed());
  presenter_.FrameDone();
  EXPECT_EQ(Commits(), 1u);

  Present({Bounds(1, 1, 4, 4)});
  EXPECT_EQ(Commits(), 2u);
  presenter_.Unmapped();
  EXPECT_FALSE(presenter_.AwaitingFrame());
  Present({Bounds(0, 0, 40, 30)});
  EXPECT_EQ(Commits(), 3u);
}

}  // namespace
}  // namespace harbor
