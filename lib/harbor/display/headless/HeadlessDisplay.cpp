/*
 * Keeps windows in memory and plays a scheduled run on a virtual clock. Calls from the loop and
 * from a test change a WindowState at once and queue the events that tell of it. WaitEvent empties
 * that queue first, and only then moves the clock to the next action or deadline. Actions run
 * inside WaitEvent and may call back into the display. Destroyed windows stay in the map, marked,
 * so Window can still read them while State refuses them.
 */
#include "harbor/display/headless/HeadlessDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Blit.h"

namespace harbor {

HeadlessDisplay::HeadlessDisplay(Options options) : options_(std::move(options)) {
  // A virtual clock that does not start at the epoch, so code that treats
  // zero as "never" is caught.
  start_ = now_ = TimePoint{} + std::chrono::hours(1);
}

// RunDueActions erases an action before running it, so whatever is left here never ran. Without a
// reporter all of them are printed before the abort, so one run shows every miss.
HeadlessDisplay::~HeadlessDisplay() {
  if (actions_.empty()) return;
  for (const auto& [due, action] : actions_) {
    const std::string message =
        "the action due at " + SinceStart(due) + " never ran: the run ended at " + SinceStart(now_);
    if (options_.ActionNotRun)
      options_.ActionNotRun(message, action.Where);
    else
      std::cerr << action.Where.file_name() << ':' << action.Where.line() << ": " << message
                << '\n';
  }
  // Unwinding, the exception on its way already fails whatever runs us.
  if (!options_.ActionNotRun && std::uncaught_exceptions() == 0) std::abort();
}

std::string HeadlessDisplay::SinceStart(TimePoint time) const {
  return std::to_string(std::chrono::duration_cast<Milliseconds>(time - start_).count()) + " ms";
}

// Throws for an unknown handle and a destroyed window alike. Entries are never erased, so the
// reference holds as long as the display.
HeadlessDisplay::WindowState& HeadlessDisplay::State(WindowHandle window) {
  const auto found = windows_.find(window);
  if (found == windows_.end() || found->second->Destroyed)
    throw Exception("headless display: no window " + std::to_string(window));
  return *found->second;
}

// Finds destroyed windows too, so a test can read their last picture; an unknown handle throws
// std::out_of_range.
const HeadlessDisplay::WindowState& HeadlessDisplay::Window(WindowHandle window) const {
  return *windows_.at(window);
}

namespace {

// The program's own icon may change or go after the window is made, as a
// screen reads it only then; a test reads the copy.
void KeepIcon(const WindowParams& params, TBitmap& kept) {
  if (!params.HasIcon()) return;
  const TBitmap& icon = *params.Icon;
  kept.Assign(icon.Width(), icon.Height(), icon.PixelData(), icon.Palette());
  kept.SetTransparentColor(icon.TransparentColor());
  kept.SetTransparent(icon.Transparent());
}

}  // namespace

WindowHandle HeadlessDisplay::CreateWindow(const WindowParams& params) {
  auto state = std::make_unique<WindowState>();
  state->Params = params;
  KeepIcon(params, state->Icon);
  // The copied Params still point at the caller's icon until this line. The copy's address stays
  // the same because the state lives on the heap.
  state->Params.Icon = state->Icon.Empty() ? nullptr : &state->Icon;
  state->Outer = params.Outer;
  state->Scale = PixelScale(options_.Scale);
  // Handles start at 1 and are not used again, which leaves 0 to mean no window in Focused and
  // FindOwnedBy.
  const WindowHandle handle = next_handle_++;
  windows_[handle] = std::move(state);
  return handle;
}

void HeadlessDisplay::DestroyWindow(WindowHandle window) {
  WindowState& state = State(window);
  state.Destroyed = true;
  state.Visible = false;
  state.Focused = false;
  // Events already queued for the window go with it, so the loop is not handed one for a window it
  // has just destroyed.
  std::erase_if(queue_, [&](const DisplayEvent& e) { return e.Window == window; });
}

namespace {

bool OnScreen(const HeadlessDisplay::WindowState& state) {
  return state.Visible && state.State != ShowState::Minimized;
}

}  // namespace

void HeadlessDisplay::ShowWindow(WindowHandle window, ShowState show) {
  WindowState& state = State(window);
  // Read before the changes below: Shown is posted only on the step from off the screen to on it.
  const bool was_on_screen = OnScreen(state);
  // EverOnScreen is set only when the window really arrives, so showing it again keeps it
  // minimised until Restore or Maximize brings it up.
  if (options_.StartIconic && !state.EverOnScreen) show = ShowState::Minimized;
  state.Visible = true;
  if (show == ShowState::Maximized) {
    state.State = ShowState::Maximized;
    state.Outer = options_.Screen;
    PostResized(window);
  } else {
    state.State = show;
  }
  PostShownIfArrived(window, was_on_screen);
  if (show != ShowState::Minimized && options_.ActivateOn == Activation::OnShow) SetFocus(window);
}

void HeadlessDisplay::HideWindow(WindowHandle window) {
  WindowState& state = State(window);
  state.Visible = false;
  if (state.Focused) {
    state.Focused = false;
    PostFor(EventKind::Deactivated, window);
  }
}

void HeadlessDisplay::SetCaption(WindowHandle window, const std::string& caption) {
  State(window).Params.Caption = caption;
}

void HeadlessDisplay::MoveWindow(WindowHandle window, int x, int y) {
  WindowState& state = State(window);
  state.Outer = Bounds(x, y, state.Outer.Width(), state.Outer.Height());
}

void HeadlessDisplay::FocusWindow(WindowHandle window) {
  if (State(window).Visible && State(window).State != ShowState::Minimized) SetFocus(window);
}

// Keeps at most one window focused. The old window's Deactivated is queued before the new one's
// Activated, and focusing the focused window again posts nothing.
void HeadlessDisplay::SetFocus(WindowHandle window) {
  const WindowHandle previous = Focused();
  if (previous == window) return;
  if (previous) {
    State(previous).Focused = false;
    PostFor(EventKind::Deactivated, previous);
  }
  State(window).Focused = true;
  PostFor(EventKind::Activated, window);
}

WindowHandle HeadlessDisplay::Focused() const {
  for (const auto& [handle, state] : windows_)
    if (state->Focused && !state->Destroyed) return handle;
  return 0;
}

TSize HeadlessDisplay::ClientSize(WindowHandle window) {
  const WindowState& state = State(window);
  // An outer size of 300 by 200 with a frame of 4 left, right and bottom and 24 on top leaves 292
  // by 172. A window smaller than its frame gives 0, not a negative size.
  const FrameExtents& f = options_.Frame;
  return {std::max(0, state.Outer.Width() - f.Left - f.Right),
          std::max(0, state.Outer.Height() - f.Top - f.Bottom)};
}

FrameExtents HeadlessDisplay::Frame(WindowHandle) { return options_.Frame; }

PixelScale HeadlessDisplay::Scale(WindowHandle window) {
  // Handle 0 asks for the scale a new window would start at.
  return window ? State(window).Scale : PixelScale(options_.Scale);
}

void HeadlessDisplay::Rescale(WindowHandle window, double scale) {
  State(window).Scale = PixelScale(scale);
  PostFor(EventKind::Rescaled, window);
}

void HeadlessDisplay::Present(WindowHandle window, const TBitmap& client,
                              std::span<const TRect> changed) {
  WindowState& state = State(window);
  if (state.Screen.Width() != client.Width() || state.Screen.Height() != client.Height())
    state.Screen.SetSize(client.Width(), client.Height());
  // Only the changed rectangles are copied, so a test sees an outdated picture where the caller
  // left a change out.
  for (const TRect& rect : changed) blit::CopyRect(state.Screen, rect, client, rect, cmSrcCopy);
  state.LastChanged.assign(changed.begin(), changed.end());
  ++state.Presents;
  // Called last, so the reader finds the new pixels, LastChanged and the raised count together.
  if (OnPresent) OnPresent(window, state);
}

// With an empty queue, actions due at 100 and 250 ms and a deadline of 200 ms, the first pass
// moves the clock to 100 and runs that action. If it queues nothing, the second pass moves to 200
// and returns nullopt; the action at 250 is left for a later wait.
std::optional<DisplayEvent> HeadlessDisplay::WaitEvent(const WaitFor& wait) {
  last_wait_ = wait;
  const std::optional<TimePoint> deadline = wait.Deadline;
  for (;;) {
    // Queued events are handed out without moving the clock, even when the deadline has passed.
    if (!queue_.empty()) {
      DisplayEvent event = queue_.front();
      queue_.pop_front();
      return event;
    }
    std::optional<TimePoint> next = deadline;
    if (!actions_.empty() && (!next || actions_.begin()->first < *next))
      next = actions_.begin()->first;
    // Nothing can ever happen again, or the test's end has come.
    if (!next || (end_at_ && *next > *end_at_)) {
      if (end_at_ && *end_at_ > now_) now_ = *end_at_;
      return DisplayEvent{EventKind::Quit};
    }
    // Spend may have moved the clock past next already; max keeps time from running backwards.
    now_ = std::max(now_, *next);
    RunDueActions();
    // An event queued by an action goes before the deadline: the next pass returns it, and the
    // loop learns of the deadline from a later wait.
    if (queue_.empty() && deadline && now_ >= *deadline) return std::nullopt;
  }
}

void HeadlessDisplay::RunDueActions() {
  while (!actions_.empty() && actions_.begin()->first <= now_) {
    // Moved out and erased first, as the action may itself call At. One it schedules for now or
    // earlier runs in this same loop.
    Action action = std::move(actions_.begin()->second.Run);
    actions_.erase(actions_.begin());
    action(*this);
  }
}

void HeadlessDisplay::At(Milliseconds since_start, Action action, std::source_location where) {
  // The multimap keeps actions of equal time in the order they were scheduled.
  actions_.emplace(start_ + since_start, Scheduled{std::move(action), where});
}

void HeadlessDisplay::PostFor(EventKind kind, WindowHandle window) {
  queue_.push_back(DisplayEvent::For(kind, window));
}

// Works out the client size from Outer, so callers set Outer first.
void HeadlessDisplay::PostResized(WindowHandle window) {
  const TSize client = ClientSize(window);
  DisplayEvent event;
  event.Kind = EventKind::Resized;
  event.Window = window;
  event.Width = client.Width;
  event.Height = client.Height;
  queue_.push_back(event);
}

void HeadlessDisplay::PostShownIfArrived(WindowHandle window, bool was_on_screen) {
  WindowState& state = State(window);
  if (was_on_screen || !OnScreen(state)) return;
  state.EverOnScreen = true;
  PostFor(EventKind::Shown, window);
}

void HeadlessDisplay::Activate(WindowHandle window) { SetFocus(window); }

// Leaves no window focused, unlike SetFocus, which hands the focus on.
void HeadlessDisplay::Deactivate(WindowHandle window) {
  WindowState& state = State(window);
  if (!state.Focused) return;
  state.Focused = false;
  PostFor(EventKind::Deactivated, window);
}

void HeadlessDisplay::Minimize(WindowHandle window) {
  State(window).State = ShowState::Minimized;
  // Deactivated is queued before Minimized, and only if the window had the focus.
  Deactivate(window);
  PostFor(EventKind::Minimized, window);
}

void HeadlessDisplay::Restore(WindowHandle window) {
  WindowState& state = State(window);
  const bool was_on_screen = OnScreen(state);
  // Read before State is overwritten. Only a maximised window goes back to the rectangle it was
  // created with; a minimised one keeps its present one.
  const bool was_maximized = state.State == ShowState::Maximized;
  state.State = ShowState::Normal;
  state.Visible = true;
  if (was_maximized) {
    state.Outer = state.Params.Outer;
    PostResized(window);
  }
  // The loop hears Resized, Restored, Shown and Activated in that order, each only where it
  // applies.
  PostFor(EventKind::Restored, window);
  PostShownIfArrived(window, was_on_screen);
  SetFocus(window);
}

void HeadlessDisplay::Maximize(WindowHandle window) {
  WindowState& state = State(window);
  const bool was_on_screen = OnScreen(state);
  state.State = ShowState::Maximized;
  state.Visible = true;
  state.Outer = options_.Screen;
  PostResized(window);
  PostFor(EventKind::Maximized, window);
  PostShownIfArrived(window, was_on_screen);
  SetFocus(window);
}

void HeadlessDisplay::ResizeOuter(WindowHandle window, int width, int height) {
  WindowState& state = State(window);
  // The top left corner stays in place; Resized is posted even if the size is the same.
  state.Outer = Bounds(state.Outer.Left, state.Outer.Top, width, height);
  PostResized(window);
}

void HeadlessDisplay::RequestClose(WindowHandle window) {
  // Only asks: the window stays until the program destroys it.
  PostFor(EventKind::CloseRequested, window);
}

namespace {

// The handle is not looked up, so a hidden window gets the event as well.
DisplayEvent MouseEvent(EventKind kind, WindowHandle window, int x, int y) {
  DisplayEvent event;
  event.Kind = kind;
  event.Window = window;
  event.X = x;
  event.Y = y;
  return event;
}

}  // namespace

void HeadlessDisplay::MouseDown(WindowHandle window, int x, int y) {
  queue_.push_back(MouseEvent(EventKind::MouseDown, window, x, y));
}

void HeadlessDisplay::MouseMove(WindowHandle window, int x, int y) {
  queue_.push_back(MouseEvent(EventKind::MouseMove, window, x, y));
}

void HeadlessDisplay::MouseUp(WindowHandle window, int x, int y) {
  queue_.push_back(MouseEvent(EventKind::MouseUp, window, x, y));
}

void HeadlessDisplay::Click(WindowHandle window, int x, int y) {
  // Both are queued at once. If the program destroys the window on the press, DestroyWindow drops
  // the release.
  MouseDown(window, x, y);
  MouseUp(window, x, y);
}

void HeadlessDisplay::PressKey(WindowHandle window, Key key) {
  DisplayEvent event;
  event.Kind = EventKind::KeyDown;
  event.Window = window;
  event.KeyCode = key;
  queue_.push_back(event);
}

void HeadlessDisplay::Wheel(WindowHandle window, int notches_x, int notches_y, bool shift) {
  DisplayEvent event;
  event.Kind = EventKind::Wheel;
  event.Window = window;
  event.WheelX = notches_x;
  event.WheelY = notches_y;
  event.Shift = shift;
  queue_.push_back(event);
}

std::vector<WindowHandle> HeadlessDisplay::Windows() const {
  std::vector<WindowHandle> handles;
  // The map is ordered by handle and handles only grow, which gives creation order.
  for (const auto& [handle, state] : windows_)
    if (!state->Destroyed) handles.push_back(handle);
  return handles;
}

WindowHandle HeadlessDisplay::FindOwnedBy(WindowHandle owner) const {
  // With several owned windows the oldest one left is found.
  for (const auto& [handle, state] : windows_)
    if (!state->Destroyed && state->Params.Owner == owner) return handle;
  return 0;
}

}  // namespace harbor
