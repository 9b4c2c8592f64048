// How a window answers xdg_toplevel.configure: the content size it commits
// to and what the layer hears, against a toplevel that records what it is
// asked. Sizes are the compositor's units, whatever the output's scale.
#include <gtest/gtest.h>

#include <vector>

#include "harbor/display/wayland/ToplevelSizing.h"

namespace harbor {

void PrintTo(const TSize& size, std::ostream* os) { *os << size.Width << " x " << size.Height; }

namespace {

// What the window asked of its toplevel, and the frame it draws (libdecor's
// gives the title bar's height at the top).
class RecordingToplevel final : public Toplevel {
 public:
  explicit RecordingToplevel(FrameExtents frame = {}) : frame_(frame) {}

  void SetTitle(const std::string&) override {}
  void SetParent(Toplevel&) override {}
  void SetFixedSize(TSize content) override { Fixed.push_back(content); }
  void SetMaximized(bool) override {}
  void SetMinimized() override {}
  void Map() override {}
  void Commit(TSize content) override { Committed.push_back(content); }
  FrameExtents Frame() const override { return frame_; }
  xdg_toplevel* ShellToplevel() const override { return nullptr; }

  std::vector<TSize> Committed;
  std::vector<TSize> Fixed;

 private:
  FrameExtents frame_;
};

constexpr WindowHandle kWindow = 7;

WindowParams Described(bool sizeable) {
  WindowParams params;
  params.Outer = Bounds(241, 190, 372, 292);
  params.Sizeable = sizeable;
  return params;
}

std::vector<EventKind> KindsOf(const std::vector<DisplayEvent>& events) {
  std::vector<EventKind> kinds;
  for (const DisplayEvent& event : events) kinds.push_back(event.Kind);
  return kinds;
}

Toplevel::Configure Asked(TSize content, bool activated = false, bool maximized = false) {
  return {.Content = content, .Activated = activated, .Maximized = maximized};
}

// One configure after another, each with what the window commits to and
// the events the layer hears of it.
struct Step {
  Toplevel::Configure configure;
  std::vector<TSize> committed;
  std::vector<EventKind> events;
  bool commit_alone = false;
};

struct Case {
  const char* name;
  bool sizeable;
  FrameExtents frame;
  std::vector<Step> steps;
};

TEST(ToplevelSizing, AnswersEachConfigureWithTheSizeItTakesAndTellsTheLayerOnce) {
  using enum EventKind;
  const FrameExtents title_bar{0, 24, 0, 0};
  const Case cases[] = {
      {"left to the window: the described size, then the compositor's",
       true,
       {},
       {{Asked({0, 0}), {{372, 292}}, {Shown, Exposed}},
        {Asked({0, 0}, true), {{372, 292}}, {Activated}, true},
        {Asked({500, 400}, true), {{500, 400}}, {Resized}},
        {Asked({0, 0}, true), {{500, 400}}, {}, true}}},
      {"maximised, then left to the window: back to the size before",
       true,
       {},
       {{Asked({0, 0}), {{372, 292}}, {Shown, Exposed}},
        {Asked({1280, 1000}, false, true), {{1280, 1000}}, {Resized, Maximized}},
        {Asked({0, 0}), {{372, 292}}, {Resized, Restored}}}},
      {"of fixed size: the described size whatever is asked",
       false,
       {},
       {{Asked({0, 0}), {{372, 292}}, {Shown, Exposed}},
        {Asked({600, 500}, true), {{372, 292}}, {Activated}, true},
        {Asked({600, 500}), {{372, 292}}, {Deactivated}, true}}},
      {"in libdecor's frame: the content gives the title bar its room",
       true,
       title_bar,
       {{Asked({0, 0}), {{372, 292}, {372, 268}}, {Resized, Shown, Exposed}},
        {Asked({372, 268}, true), {{372, 268}}, {Activated}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToplevelSizing sizing(kWindow, Described(c.sizeable));
    RecordingToplevel role(c.frame);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(&step - c.steps.data());
      role.Committed.clear();
      const ToplevelSizing::Answer answer = sizing.Configure(role, step.configure);
      EXPECT_EQ(role.Committed, step.committed);
      EXPECT_EQ(KindsOf(answer.Events), step.events);
      EXPECT_EQ(answer.CommitAlone, step.commit_alone);
      for (const DisplayEvent& event : answer.Events) EXPECT_EQ(event.Window, kWindow);
    }
  }
}

TEST(ToplevelSizing, TheLayerHearsTheNewSizeWithTheResize) {
  ToplevelSizing sizing(kWindow, Described(true));
  RecordingToplevel role;
  sizing.Configure(role, Asked({0, 0}));
  const auto answer = sizing.Configure(role, Asked({500, 400}));
  ASSERT_EQ(answer.Events.size(), 1u);
  EXPECT_EQ(answer.Events[0].Width, 500);
  EXPECT_EQ(answer.Events[0].Height, 400);
  EXPECT_EQ(sizing.Record().Client, (TSize{500, 400}));
}

// libdecor draws no resize handles once told the fixed size: the content's,
// once its frame is known.
TEST(ToplevelSizing, AFixedWindowInAFrameIsHeldAtTheContentsSize) {
  ToplevelSizing sizing(kWindow, Described(false));
  RecordingToplevel role({0, 24, 0, 0});
  sizing.Configure(role, Asked({0, 0}));
  EXPECT_EQ(role.Fixed, (std::vector<TSize>{{372, 268}}));
}

// A window shown again after it was hidden is configured afresh: the layer
// hears it shown and exposed again, and that it lost the focus as it went.
TEST(ToplevelSizing, AWindowUnmappedIsFirstConfiguredAgain) {
  ToplevelSizing sizing(kWindow, Described(true));
  RecordingToplevel role;
  sizing.Configure(role, Asked({0, 0}, true));
  EXPECT_TRUE(sizing.Configured());

  EXPECT_TRUE(sizing.Unmapped()) << "it was active";
  EXPECT_FALSE(sizing.Configured());
  EXPECT_FALSE(sizing.Unmapped()) << "it is no more";
  const auto again = sizing.Configure(role, Asked({0, 0}, true));
  EXPECT_TRUE(again.First);
  EXPECT_EQ(KindsOf(again.Events),
            (std::vector<EventKind>{EventKind::Activated, EventKind::Shown, EventKind::Exposed}));
}

}  // namespace
}  // namespace harbor
