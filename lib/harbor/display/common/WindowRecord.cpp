/*
 * Derives a window's client size from its described outer size and its frame, and compares sizes
 * and states with those last reported to decide whether an event is due.
 */
#include "harbor/display/common/WindowRecord.h"

#include <algorithm>

namespace harbor {

// A window has at least one pixel each way: servers take no empty window.
WindowRecord WindowRecord::Described(const WindowParams& params) {
  WindowRecord record;
  record.Outer = {std::max(1, params.Outer.Width()), std::max(1, params.Outer.Height())};
  record.Place = {params.Outer.Left, params.Outer.Top};
  record.Sizeable = params.Sizeable;
  record.Client = record.Outer;
  record.Reported = record.Outer;
  return record;
}

bool WindowRecord::FitTo(const FrameExtents& frame) {
  // A frame seen before must not be fitted again: that would undo a client size the server has
  // told of since.
  if (frame == FrameExtents{} || FittedTo == frame) return false;
  FittedTo = frame;
  // An 800 by 600 window with a frame of 4 left, 30 top, 4 right and 4 bottom gets a client area
  // of 792 by 566.
  const TSize fitted{std::max(1, Outer.Width - frame.Left - frame.Right),
                     std::max(1, Outer.Height - frame.Top - frame.Bottom)};
  if (fitted == Client) return false;
  Client = fitted;
  return true;
}

std::optional<DisplayEvent> WindowRecord::SizeNews(WindowHandle window) {
  if (Client == Reported) return std::nullopt;
  // Only the latest size counts: one that changed and changed back between two calls gives no
  // event.
  Reported = Client;
  DisplayEvent resized = DisplayEvent::For(EventKind::Resized, window);
  resized.Width = Client.Width;
  resized.Height = Client.Height;
  return resized;
}

std::optional<DisplayEvent> WindowRecord::StateNews(WindowHandle window, ShowState state) {
  if (state == ReportedState) return std::nullopt;
  ReportedState = state;
  const EventKind kind = state == ShowState::Minimized   ? EventKind::Minimized
                         : state == ShowState::Maximized ? EventKind::Maximized
                                                         : EventKind::Restored;
  return DisplayEvent::For(kind, window);
}

}  // namespace harbor
