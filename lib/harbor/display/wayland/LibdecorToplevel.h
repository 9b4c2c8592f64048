#pragma once

#include <libdecor.h>
#include <wayland-client.h>

#include <string>

#include "harbor/display/wayland/Toplevel.h"

namespace harbor {

// libdecor for a display: it draws the frames of a compositor that draws
// none itself, with the plugin it loads when it is made. Made only for such
// a compositor, so that nobody else loads the plugin and what it needs.
class LibdecorContext {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>".
  LibdecorContext(wl_display* display, const std::string& program);
  ~LibdecorContext();
  LibdecorContext(const LibdecorContext&) = delete;
  LibdecorContext& operator=(const LibdecorContext&) = delete;

  libdecor* Get() const { return context_; }
  // Whether libdecor found a plugin to draw frames with; without one it
  // draws none.
  bool DrawsFrames() const { return draws_frames_; }

 private:
  libdecor_interface interface_{};
  libdecor* context_ = nullptr;
  bool draws_frames_ = false;
};

// A toplevel whose frame libdecor draws, as part of the window: the content
// is the window's client area, and the frame comes out of the described
// outer size, as a window manager's does on X11.
class LibdecorToplevel final : public Toplevel {
 public:
  LibdecorToplevel(LibdecorContext& context, wl_surface* surface, const std::string& app_id,
                   Listener& listener);
  ~LibdecorToplevel() override;
  LibdecorToplevel(const LibdecorToplevel&) = delete;
  LibdecorToplevel& operator=(const LibdecorToplevel&) = delete;

  void SetTitle(const std::string& title) override;
  void SetParent(Toplevel& parent) override;
  void SetFixedSize(TSize content) override;
  void SetMaximized(bool maximized) override;
  void SetMinimized() override;
  void Map() override;
  void Commit(TSize content) override;
  FrameExtents Frame() const override;
  xdg_toplevel* ShellToplevel() const override { return libdecor_frame_get_xdg_toplevel(frame_); }

 private:
  struct Listeners;

  libdecor_frame_interface interface_{};
  libdecor_frame* frame_ = nullptr;
  bool draws_frame_;
  Listener& listener_;
  libdecor_configuration* unanswered_ = nullptr;  // only while a configure is handled
};

}  // namespace harbor
