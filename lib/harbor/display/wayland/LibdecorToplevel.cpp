#include "harbor/display/wayland/LibdecorToplevel.h"

#include <link.h>

#include <cstdio>
#include <cstring>

#include "harbor/core/Exceptions.h"
#include "xdg-shell-client-protocol.h"

namespace harbor {

namespace {

// A frame libdecor cannot draw leaves the window bare, which is no reason
// to end the program; the user is told.
void Failed(libdecor*, libdecor_error, const char* message) {
  std::fprintf(stderr, "libdecor: %s\n", message);
}

// libdecor loads its plugins from a folder of its own; whether it has
// loaded one shows in the objects the process has loaded.
bool PluginLoaded() {
  return dl_iterate_phdr(
             [](dl_phdr_info* object, std::size_t, void*) {
               return std::strstr(object->dlpi_name, "/libdecor/plugins-") ? 1 : 0;
             },
             nullptr) != 0;
}

}  // namespace

// libdecor keeps the interfaces it is given for as long as their objects
// live, so each object holds its own.
LibdecorContext::LibdecorContext(wl_display* display, const std::string& program) {
  interface_.error = Failed;
  context_ = libdecor_new(display, &interface_);
  if (!context_) throw Exception(program + ": cannot open a display: libdecor cannot start");
  draws_frames_ = PluginLoaded();
}

LibdecorContext::~LibdecorContext() {
  libdecor_unref(context_);
}

struct LibdecorToplevel::Listeners {
  static LibdecorToplevel& Of(void* data) { return *static_cast<LibdecorToplevel*>(data); }

  static void libdecor_frame_configure(libdecor_frame* frame, libdecor_configuration* configuration,
                                       void* data) {
    LibdecorToplevel& self = Of(data);
    Toplevel::Configure configure;
    int width = 0;
    int height = 0;
    if (libdecor_configuration_get_content_size(configuration, frame, &width, &height))
      configure.Content = {width, height};
    libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
    if (libdecor_configuration_get_window_state(configuration, &state)) {
      configure.Activated = state & LIBDECOR_WINDOW_STATE_ACTIVE;
      configure.Maximized = state & LIBDECOR_WINDOW_STATE_MAXIMIZED;
    }
    self.unanswered_ = configuration;
    self.listener_.Configured(configure);
    self.unanswered_ = nullptr;
  }
  static void libdecor_frame_close(libdecor_frame*, void* data) {
    Of(data).listener_.CloseRequested();
  }
  static void libdecor_frame_commit(libdecor_frame*, void* data) {
    Of(data).listener_.CommitNeeded();
  }
  static void libdecor_frame_dismiss_popup(libdecor_frame*, const char*, void*) {}
};

LibdecorToplevel::LibdecorToplevel(LibdecorContext& context, wl_surface* surface,
                                   const std::string& app_id, Listener& listener)
    : draws_frame_(context.DrawsFrames()), listener_(listener) {
  interface_.configure = Listeners::libdecor_frame_configure;
  interface_.close = Listeners::libdecor_frame_close;
  interface_.commit = Listeners::libdecor_frame_commit;
  interface_.dismiss_popup = Listeners::libdecor_frame_dismiss_popup;
  frame_ = libdecor_decorate(context.Get(), surface, &interface_, this);
  if (!frame_) throw Exception("cannot draw a window: libdecor cannot frame it");
  libdecor_frame_set_app_id(frame_, app_id.c_str());
}

LibdecorToplevel::~LibdecorToplevel() {
  libdecor_frame_unref(frame_);
}

void LibdecorToplevel::SetTitle(const std::string& title) {
  libdecor_frame_set_title(frame_, title.c_str());
}

// libdecor keeps a frame's parent to itself where both are its own;
// otherwise the parent is set on the shell's toplevel beneath.
void LibdecorToplevel::SetParent(Toplevel& parent) {
  if (auto* framed = dynamic_cast<LibdecorToplevel*>(&parent))
    libdecor_frame_set_parent(frame_, framed->frame_);
  else
    xdg_toplevel_set_parent(ShellToplevel(), parent.ShellToplevel());
}

// Without resizing, libdecor holds the content at its size and draws no
// button to maximise; a box has no business being an icon of its own.
void LibdecorToplevel::SetFixedSize(TSize content) {
  libdecor_frame_set_min_content_size(frame_, content.Width, content.Height);
  libdecor_frame_set_max_content_size(frame_, content.Width, content.Height);
  libdecor_frame_unset_capabilities(
      frame_, libdecor_capabilities(LIBDECOR_ACTION_RESIZE | LIBDECOR_ACTION_FULLSCREEN |
                                    LIBDECOR_ACTION_MINIMIZE));
}

void LibdecorToplevel::SetMaximized(bool maximized) {
  if (maximized)
    libdecor_frame_set_maximized(frame_);
  else
    libdecor_frame_unset_maximized(frame_);
}

void LibdecorToplevel::SetMinimized() {
  libdecor_frame_set_minimized(frame_);
}

void LibdecorToplevel::Map() {
  libdecor_frame_map(frame_);
}

void LibdecorToplevel::Commit(TSize content) {
  libdecor_state* state = libdecor_state_new(content.Width, content.Height);
  libdecor_frame_commit(frame_, state, unanswered_);
  libdecor_state_free(state);
  unanswered_ = nullptr;
}

// libdecor tells where the content lies within the frame, so its left and
// top side; its plugins draw the right side as the left and nothing more at
// the bottom than at the sides. Without a plugin libdecor 0.1.1 cannot tell
// even that: it writes through the null pointers asked of the other sides.
FrameExtents LibdecorToplevel::Frame() const {
  if (!draws_frame_) return {};
  int left = 0;
  int top = 0;
  libdecor_frame_translate_coordinate(frame_, 0, 0, &left, &top);
  return {left, top, left, left};
}

}  // namespace harbor
