#pragma once

#include <csignal>
#include <optional>
#include <string>

#include "harbor/display/sdl/X11Window.h"

namespace harbor {

// SDL's video for the lifetime of one display, set up as a desktop program
// needs it: a real display or an error (never SDL's off-screen fallback),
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

 private:
  struct sigaction previous_hang_up_ {};
  std::optional<LostDisplayHandler> lost_display_;
  std::optional<StaleWindowFilter> stale_windows_;
};

}  // namespace harbor
