#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <optional>

#include "harbor/display/wayland/Toplevel.h"

struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zxdg_decoration_manager_v1;
struct zxdg_toplevel_decoration_v1;

namespace harbor {

// A toplevel of xdg-shell whose frame the compositor draws, asked for
// through xdg-decoration. Where the compositor settles on the window's
// drawing it instead, the listener is told (OwnFrameWanted) and this
// toplevel answers nothing more: the window replaces it.
class XdgToplevel final : public Toplevel {
 public:
  XdgToplevel(xdg_wm_base* shell, zxdg_decoration_manager_v1* decorations, wl_surface* surface,
              const std::string& app_id, Listener& listener);
  ~XdgToplevel() override;
  // The protocol listeners keep this object's address as their data, so a copy would leave the
  // callbacks pointing at the first one.
  XdgToplevel(const XdgToplevel&) = delete;
  XdgToplevel& operator=(const XdgToplevel&) = delete;

  void SetTitle(const std::string& title) override;
  void SetParent(Toplevel& parent) override;
  void SetFixedSize(TSize content) override;
  void SetMaximized(bool maximized) override;
  void SetMinimized() override;
  void Map() override;
  void Commit(TSize content) override;
  FrameExtents Frame() const override { return {}; }
  xdg_toplevel* ShellToplevel() const override { return toplevel_; }

 private:
  struct Listeners;

  wl_surface* surface_;
  Listener& listener_;
  xdg_surface* xdg_surface_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  zxdg_toplevel_decoration_v1* decoration_ = nullptr;
  Configure pending_;
  std::optional<std::uint32_t> unanswered_;  // the serial of the configure under way
  bool replaced_ = false;
};

}  // namespace harbor
