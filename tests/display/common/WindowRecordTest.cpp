// What a real display keeps of a window: the client area giving the frame
// its room, and each change of size or state told once.
#include <gtest/gtest.h>

#include "harbor/display/common/WindowRecord.h"

namespace harbor {
namespace {

// The place is fixed and only the size varies, so the numbers a test expects follow from its own
// call.
WindowRecord Described(int width, int height) {
  WindowParams params;
  params.Outer = Bounds(241, 190, width, height);
  return WindowRecord::Described(params);
}

TEST(WindowRecord, TheClientAreaGivesAKnownFrameItsRoomOnce) {
  WindowRecord record = Described(372, 292);
  EXPECT_EQ(record.Client, (TSize{372, 292}));
  EXPECT_EQ(record.Place, (TPoint{241, 190}));

  EXPECT_FALSE(record.FitTo(FrameExtents{})) << "no frame takes no room";
  // The extents come off in pairs: 4 + 4 from the width leaves 372 - 8 = 364, and 24 + 4 from the
  // height leaves 292 - 28 = 264.
  const FrameExtents frame{4, 24, 4, 4};
  EXPECT_TRUE(record.FitTo(frame));
  EXPECT_EQ(record.Client, (TSize{364, 264}));
  EXPECT_FALSE(record.FitTo(frame)) << "the same frame again";

  // The user resized the window since; a new frame fits it back.
  record.Client = {500, 400};
  // The fit starts from the described 372 x 292, not from the 500 x 400 set above: 292 - 30 = 262.
  EXPECT_TRUE(record.FitTo(FrameExtents{0, 30, 0, 0}));
  EXPECT_EQ(record.Client, (TSize{372, 262}));
}

TEST(WindowRecord, AFrameLargerThanTheWindowLeavesAPixel) {
  WindowRecord record = Described(20, 10);
  // 20 - 30 and 10 - 30 would both be negative; each side stops at 1.
  EXPECT_TRUE(record.FitTo(FrameExtents{15, 15, 15, 15}));
  EXPECT_EQ(record.Client, (TSize{1, 1}));
  EXPECT_EQ(Described(0, -5).Client, (TSize{1, 1})) << "an empty window has a pixel";
}

TEST(WindowRecord, ChangesAreToldOnceEach) {
  WindowRecord record = Described(372, 292);
  EXPECT_EQ(record.SizeNews(7), std::nullopt) << "the described size is no news";
  // Setting the field tells nothing by itself; SizeNews finds the difference from the size last
  // told, and remembers the new one.
  record.Client = {300, 200};
  const auto resized = record.SizeNews(7);
  ASSERT_TRUE(resized);
  EXPECT_EQ(resized->Kind, EventKind::Resized);
  EXPECT_EQ(resized->Window, 7u);
  EXPECT_EQ((TSize{resized->Width, resized->Height}), (TSize{300, 200}));
  EXPECT_EQ(record.SizeNews(7), std::nullopt);

  struct Step {
    ShowState state;
    std::optional<EventKind> told;
  };
  // The order matters, as each step is compared with the state the step before it left. A new
  // record counts as Normal, so the first step is no news, while the same state after Minimized is
  // Restored.
  const Step steps[] = {{ShowState::Normal, std::nullopt},
                        {ShowState::Maximized, EventKind::Maximized},
                        {ShowState::Maximized, std::nullopt},
                        {ShowState::Minimized, EventKind::Minimized},
                        {ShowState::Normal, EventKind::Restored}};
  for (const Step& step : steps) {
    const auto news = record.StateNews(7, step.state);
    EXPECT_EQ(news ? std::optional(news->Kind) : std::nullopt, step.told) << int(step.state);
  }
}

}  // namespace
}  // namespace harbor
