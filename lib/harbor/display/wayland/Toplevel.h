#pragma once

#include <cstdint>
#include <string>

#include "harbor/display/Display.h"

struct wl_surface;
struct xdg_toplevel;

namespace harbor {

// A window's role on the compositor: a toplevel of the window shell, its
// frame drawn by the compositor (XdgToplevel) or by us through libdecor
// (LibdecorToplevel). Sizes are in the compositor's units, the layer's, of
// the content alone: the frame is the toplevel's business.
class Toplevel {
 public:
  // What xdg_toplevel.configure asks of the window.
  struct Configure {
    TSize Content;  // 0 x 0: the window chooses
    bool Activated = false;
    bool Maximized = false;
  };

  class Listener {
   public:
    // The compositor has configured the window. Before it returns, the
    // listener answers with Commit: the size it takes.
    virtual void Configured(const Configure& configure) = 0;
    virtual void CloseRequested() = 0;
    // The surface must be committed for a change of the frame to show.
    virtual void CommitNeeded() = 0;
    // The compositor settled on leaving the frame to the window
    // (zxdg_toplevel_decoration_v1.configure with client_side): a toplevel
    // that draws none must be replaced by one that does.
    virtual void OwnFrameWanted() = 0;

   protected:
    ~Listener() = default;
  };

  virtual ~Toplevel() = default;

  virtual void SetTitle(const std::string& title) = 0;
  // The parent may be of the other kind: a window whose frame we draw may
  // be the child of one whose frame the compositor draws.
  virtual void SetParent(Toplevel& parent) = 0;
  // Holds the content at this size: the user cannot resize or maximise it.
  virtual void SetFixedSize(TSize content) = 0;
  virtual void SetMaximized(bool maximized) = 0;
  virtual void SetMinimized() = 0;
  // The first commit, without pixels, after which the compositor
  // configures the window; again after the window was unmapped.
  virtual void Map() = 0;
  // Takes this content size, answering the configure under way if there is
  // one; the next commit of the surface shows it.
  virtual void Commit(TSize content) = 0;
  // The frame we draw around the content, in units; none where the
  // compositor draws it, which it does not tell the program of.
  virtual FrameExtents Frame() const = 0;
  // The xdg_toplevel under it, for a child's xdg_toplevel.set_parent.
  virtual xdg_toplevel* ShellToplevel() const = 0;

  // The scale the window is drawn at, for a frame we draw ourselves.
  virtual void SetScale(const PixelScale&) {}
  // Whether surface is part of a frame we draw ourselves, whose input is
  // ours to handle (libdecor handles its own).
  virtual bool DrawsFrameOn(wl_surface*) const { return false; }
  // The pointer's first button pressed at place, in units of that frame's
  // surface, by the wl_pointer.button of this serial.
  virtual void FramePressed(TPoint, std::uint32_t) {}
};

}  // namespace harbor
