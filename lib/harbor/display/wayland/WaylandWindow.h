#pragma once

#include <wayland-client.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "harbor/display/Display.h"
#include "harbor/display/wayland/SurfacePresenter.h"
#include "harbor/display/wayland/Toplevel.h"
#include "harbor/display/wayland/ToplevelSizing.h"
#include "harbor/display/wayland/WaylandBuffers.h"

struct wp_fractional_scale_v1;
struct wp_viewport;

namespace harbor {

class LibdecorContext;
class WaylandConnection;

// What a window needs of its display.
class WindowHost {
 public:
  virtual void Post(const DisplayEvent& event) = 0;
  // The compositor settled on a window's drawing its own frame.
  virtual void OwnFrameWanted() = 0;

 protected:
  ~WindowHost() = default;
};

// One window on the compositor: its wl_surface, the toplevel role that
// frames it, its size in units and the scale it is drawn at, and its
// pixels on their way out.
//
// The scale is the compositor's preferred one where it offers fractional
// scales (wp_fractional_scale_v1.preferred_scale, the buffer then shown at
// the window's size in units through wp_viewport), else the largest scale
// of the outputs the surface is on (wl_surface.enter and leave), given
// with each buffer as wl_surface.set_buffer_scale. Before the compositor
// says, the largest scale of any output is the best guess.
class WaylandWindow final : private Toplevel::Listener, private SurfaceCalls {
 public:
  // frames draws the window's frame; none where the compositor does.
  WaylandWindow(WaylandConnection& connection, WindowHost& host, WindowHandle handle,
                const WindowParams& params, const std::string& app_id, LibdecorContext* frames);
  ~WaylandWindow();
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  wl_surface* Surface() const { return surface_; }
  Toplevel& Role() { return *role_; }
  const Toplevel& Role() const { return *role_; }
  bool DrawsItsFrame() const { return frames_ != nullptr; }

  void Show(ShowState state);
  void Hide();
  void SetCaption(const std::string& caption);
  TSize ClientSize() const { return sizing_.Record().Client; }
  FrameExtents Frame() const { return role_->Frame(); }
  PixelScale Scale() const { return scale_; }
  // Whether it is mapped and waits for its first configure.
  bool Coming() const { return showing_ && !sizing_.Configured(); }

  // The layer's pixels at the window's scale, as Display::Present.
  void Present(const TBitmap& client, std::span<const TRect> changed);

  // Gives the window a toplevel whose frame libdecor draws, mapped afresh
  // where it was shown: the compositor left the frame to the window. The
  // window's parent is set again by the display.
  void Reframe(LibdecorContext& frames);
  // An output's scale changed, or an output went.
  void OutputsChanged();

 private:
  struct Listeners;

  // Toplevel::Listener
  void Configured(const Toplevel::Configure& configure) override;
  void CloseRequested() override;
  void CommitNeeded() override { wl_surface_commit(surface_); }
  void OwnFrameWanted() override { host_.OwnFrameWanted(); }

  // SurfaceCalls
  void Attach(ShmBuffer& buffer) override;
  void Damage(const TRect& pixels) override;
  void RequestFrame() override;
  void Commit() override { wl_surface_commit(surface_); }

  void MakeRole();
  void Unmap();
  void Rescale(const PixelScale& scale);
  void ScaleFromOutputs();
  void FrameDone();

  WaylandConnection& connection_;
  WindowHost& host_;
  WindowHandle handle_;
  std::string app_id_;
  std::string caption_;
  LibdecorContext* frames_;
  wl_surface* surface_;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  std::unique_ptr<Toplevel> role_;
  ToplevelSizing sizing_;
  WaylandBufferPool pool_;
  SurfacePresenter presenter_;
  wl_callback* frame_callback_ = nullptr;
  std::vector<wl_output*> outputs_;  // the surface is on, as wl_surface.enter tells
  bool entered_ = false;             // an output since the window was made
  PixelScale scale_;
  bool showing_ = false;  // mapped, or asked to be
  bool attached_ = false;
  int buffer_scale_ = 1;  // as the surface has it (wl_surface.set_buffer_scale)
  TSize shown_units_;     // the viewport's destination
  bool minimize_when_configured_ = false;
};

}  // namespace harbor
