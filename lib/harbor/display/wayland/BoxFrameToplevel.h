#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "harbor/display/wayland/BoxFrame.h"
#include "harbor/display/wayland/Toplevel.h"
#include "harbor/display/wayland/WaylandBuffers.h"

struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;

namespace harbor {

class WaylandConnection;

// A toplevel of xdg-shell for a window of fixed size whose frame we draw
// ourselves (BoxFrame): its title bar is a subsurface above the content,
// within the window's geometry, so that the compositor places and shows
// the two as one window. A press on the bar moves the window
// (xdg_toplevel.move), one on its close button asks to close it.
class BoxFrameToplevel final : public Toplevel {
 public:
  BoxFrameToplevel(WaylandConnection& connection, wl_surface* surface, const std::string& app_id,
                   Listener& listener);
  ~BoxFrameToplevel() override;
  BoxFrameToplevel(const BoxFrameToplevel&) = delete;
  BoxFrameToplevel& operator=(const BoxFrameToplevel&) = delete;

  void SetTitle(const std::string& title) override;
  void SetParent(Toplevel& parent) override;
  void SetFixedSize(TSize content) override;
  void SetMaximized(bool) override {}
  void SetMinimized() override {}
  void Map() override;
  void Commit(TSize content) override;
  FrameExtents Frame() const override { return {0, BoxFrame::kTitleHeight, 0, 0}; }
  xdg_toplevel* ShellToplevel() const override { return toplevel_; }
  void SetScale(const PixelScale& scale) override;
  bool DrawsFrameOn(wl_surface* surface) const override { return surface == bar_surface_; }
  void FramePressed(TPoint place, std::uint32_t serial) override;

 private:
  struct Listeners;
  void PaintBar();

  WaylandConnection& connection_;
  wl_surface* surface_;
  Listener& listener_;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wl_surface* bar_surface_ = nullptr;
  wl_subsurface* bar_ = nullptr;
  BoxFrame frame_;
  // The bar shown and the one before, which the compositor may still read.
  std::unique_ptr<WaylandShmBuffer> bar_buffer_;
  std::unique_ptr<WaylandShmBuffer> last_bar_buffer_;
  std::string title_;
  TSize content_;
  int scale_ = 1;  // whole: the bar is drawn at the scale above a fractional one
  bool active_ = false;
  bool pending_active_ = false;
  std::optional<std::uint32_t> unanswered_;  // the serial of the configure under way
};

}  // namespace harbor
