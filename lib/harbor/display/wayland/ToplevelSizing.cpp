/*
 * Turns a compositor's configure into a committed content size and the events the window is to
 * hear of. Configure lets Take settle and commit the size, then compares the record, the
 * activation and the first showing with what was known before. Unmapped clears the last two, so
 * that a window shown again goes through its first configure anew.
 */
#include "harbor/display/wayland/ToplevelSizing.h"

namespace harbor {

ToplevelSizing::ToplevelSizing(WindowHandle handle, const WindowParams& params)
    : handle_(handle),
      record_(WindowRecord::Described(params)),
      fixed_(!params.Sizeable),
      floating_(record_.Client) {}

ToplevelSizing::Answer ToplevelSizing::Configure(Toplevel& role,
                                                 const Toplevel::Configure& configure) {
  Answer answer;
  const TSize before = record_.Client;
  record_.Client = Take(role, configure);
  if (auto resized = record_.SizeNews(handle_)) answer.Events.push_back(*resized);
  if (auto state = record_.StateNews(
          handle_, configure.Maximized ? ShowState::Maximized : ShowState::Normal))
    answer.Events.push_back(*state);
  if (configure.Activated != activated_) {
    activated_ = configure.Activated;
    answer.Events.push_back(DisplayEvent::For(
        configure.Activated ? EventKind::Activated : EventKind::Deactivated, handle_));
  }
  if (!configured_) {
    configured_ = answer.First = true;
    answer.Events.push_back(DisplayEvent::For(EventKind::Shown, handle_));
    answer.Events.push_back(DisplayEvent::For(EventKind::Exposed, handle_));
  } else if (record_.Client == before) {
    answer.CommitAlone = true;
  }
  return answer;
}

TSize ToplevelSizing::Take(Toplevel& role, const Toplevel::Configure& configure) {
  const bool sized = !fixed_ && configure.Content.Width > 0 && configure.Content.Height > 0;
  // A maximised size is not remembered, so that 800x600, then 1920x1080 maximised, then a
  // configure of 0x0 gives 800x600 again.
  if (sized && !configure.Maximized) floating_ = configure.Content;
  const TSize content = sized ? configure.Content : floating_;
  role.Commit(content);
  // The frame can be asked for only after the commit above, and a change in the record means the
  // floating size must follow it.
  if (!record_.FitTo(role.Frame())) return content;
  floating_ = record_.Client;
  if (fixed_) role.SetFixedSize(floating_);
  if (sized) return content;
  role.Commit(floating_);
  return floating_;
}

bool ToplevelSizing::Unmapped() {
  configured_ = false;
  const bool was_active = activated_;
  activated_ = false;
  return was_active;
}

}  // namespace harbor
