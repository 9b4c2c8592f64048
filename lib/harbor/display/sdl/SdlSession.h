#pragma once

#include <csignal>
#include <optional>
#include <string>

#include "harbor/display/sdl/WaylandConnection.h"
#include "harbor/display/sdl/X11Window.h"

namespace harbor {

// SDL's video for the lifetime of one display, set up as a desktop program
// needs it: a real display or an error (never SDL's off-screen fallback),
// X11 or Wayland as the user's SDL_VIDEODRIVER asks and X11 first otherwise,
// window surfaces in plain memory rather than through OpenGL, windows that
// only ask to be closed, and SIGHUP ending the session like SIGINT and
// SIGTERM do.
class SdlSession {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>".
  explicit SdlSession(const std::string& program);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  bool OnX11() const { return lost_display_.has_value(); }
  // The compositor's connection where SDL runs on Wayland, else null.
  WaylandConnection* Wayland() { return wayland_ ? &*wayland_ : nullptr; }
  // Whether the session ended because the display went away; on X11 that
  // never gets this far, as LostDisplayHandler explains.
  bool DisplayLost() const;

 private:
  struct sigaction previous_hang_up_ {};
  std::optional<LostDisplayHandler> lost_display_;
  std::optional<StaleWindowFilter> stale_windows_;
  std::optional<WaylandConnection> wayland_;
};

}  // namespace harbor
