#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "harbor/display/Display.h"
#include "harbor/graphics/PixelsPerInch.h"

namespace harbor {

// A display without a screen, for tests and tools. Windows are pixel buffers
// a test can read; time is virtual and moves only when the loop waits, so a
// run is the same on every machine. The test schedules what the user does
// (At) and reads what was presented (Screen).
class HeadlessDisplay final : public Display {
 public:
  enum class Activation { OnShow, ByTestOnly };

  // Told, as the display goes, of an action scheduled with At that never
  // ran because the run ended before it was due: what was missed and where
  // the action was scheduled. A check inside such an action could never
  // fail, so a test reports it as a failure of its own.
  using NotRunReporter =
      std::function<void(const std::string& message, std::source_location scheduled_at)>;

  struct Options {
    int PixelsPerInch = kDesignPixelsPerInch;
    // The device pixels to a unit a window starts at, as a Wayland output
    // of that scale would show it.
    double Scale = 1.0;
    FrameExtents Frame{};
    TRect Screen{0, 0, 1280, 1024};
    Activation ActivateOn = Activation::OnShow;
    // A window manager's rule that starts the program as an icon: a window
    // shown for the first time stays minimised until the user restores it.
    bool StartIconic = false;
    // Unset, an action that never ran is written to standard error and the
    // program aborts: nothing a test scheduled is dropped without a word.
    NotRunReporter ActionNotRun;
  };

  struct WindowState {
    WindowParams Params;  // Icon points at the copy below, or is null
    TBitmap Icon;         // the icon the window was given, as it was then; empty if none
    TRect Outer;
    bool Visible = false;
    ShowState State = ShowState::Normal;
    bool Destroyed = false;
    bool Focused = false;
    bool EverOnScreen = false;
    TBitmap Screen;  // what was presented, at the client size and the scale
    PixelScale Scale;
    int Presents = 0;
    std::vector<TRect> LastChanged;
  };

  using Action = std::function<void(HeadlessDisplay&)>;

  HeadlessDisplay() : HeadlessDisplay(Options{}) {}
  explicit HeadlessDisplay(Options options);
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;
  // Reports every action still waiting (Options::ActionNotRun).
  ~HeadlessDisplay() override;

  // Display
  WindowHandle CreateWindow(const WindowParams& params) override;
  void DestroyWindow(WindowHandle window) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  void HideWindow(WindowHandle window) override;
  void SetCaption(WindowHandle window, const std::string& caption) override;
  void MoveWindow(WindowHandle window, int x, int y) override;
  void FocusWindow(WindowHandle window) override;
  TSize ClientSize(WindowHandle window) override;
  PixelScale Scale(WindowHandle window) override;
  FrameExtents Frame(WindowHandle window) override;
  TRect ScreenRect() override { return options_.Screen; }
  std::optional<TRect> OuterRect(WindowHandle window) override { return State(window).Outer; }
  void Present(WindowHandle window, const TBitmap& client,
               std::span<const TRect> changed) override;
  std::optional<DisplayEvent> WaitEvent(const WaitFor& wait) override;
  TimePoint Now() override { return now_; }
  int PixelsPerInch() override { return options_.PixelsPerInch; }

  // The test's side: schedule actions at a virtual time since the start; the
  // loop reaches them as it waits. When nothing more can happen, or past
  // EndAt, waiting reports the end of the session. Every action must run
  // before the display goes: one the run ends before is reported.
  void At(Milliseconds since_start, Action action,
          std::source_location where = std::source_location::current());
  void EndAt(Milliseconds since_start) { end_at_ = start_ + since_start; }
  Milliseconds Elapsed() const {
    return std::chrono::duration_cast<Milliseconds>(now_ - start_);
  }

  // What the loop last allowed a wait to leave for later.
  const WaitFor& LastWait() const { return last_wait_; }

  // Moves the clock on as a slow handler would.
  void Spend(Milliseconds time) { now_ += time; }

  // Told of every frame a window presents, once it is on that window's
  // Screen, for a reader that needs each frame and not only the last.
  std::function<void(WindowHandle window, const WindowState& state)> OnPresent;

  // What a user does to a window; each posts the events a screen would.
  void Post(DisplayEvent event) { queue_.push_back(event); }
  void Activate(WindowHandle window);
  void Deactivate(WindowHandle window);
  void Minimize(WindowHandle window);
  void Restore(WindowHandle window);
  void Maximize(WindowHandle window);
  void ResizeOuter(WindowHandle window, int width, int height);
  // The window comes to be shown at another scale, as on an output of
  // another scale.
  void Rescale(WindowHandle window, double scale);
  void RequestClose(WindowHandle window);
  void Click(WindowHandle window, int x, int y);
  void PressKey(WindowHandle window, Key key);
  void Wheel(WindowHandle window, int notches_x, int notches_y, bool shift);
  void MouseDown(WindowHandle window, int x, int y);
  void MouseMove(WindowHandle window, int x, int y);
  void MouseUp(WindowHandle window, int x, int y);

  // What a test reads.
  const WindowState& Window(WindowHandle window) const;
  std::vector<WindowHandle> Windows() const;  // not destroyed, in creation order
  WindowHandle FindOwnedBy(WindowHandle owner) const;
  WindowHandle Focused() const;

 private:
  WindowState& State(WindowHandle window);
  void PostFor(EventKind kind, WindowHandle window);
  void SetFocus(WindowHandle window);
  void PostResized(WindowHandle window);
  void PostShownIfArrived(WindowHandle window, bool was_on_screen);
  void RunDueActions();
  std::string SinceStart(TimePoint time) const;

  // An action and where the test scheduled it, for the report if it never runs.
  struct Scheduled {
    Action Run;
    std::source_location Where;
  };

  Options options_;
  TimePoint start_{};
  TimePoint now_{};
  std::optional<TimePoint> end_at_;
  std::map<WindowHandle, std::unique_ptr<WindowState>> windows_;
  WindowHandle next_handle_ = 1;
  std::deque<DisplayEvent> queue_;
  std::multimap<TimePoint, Scheduled> actions_;
  WaitFor last_wait_;
};

}  // namespace harbor
