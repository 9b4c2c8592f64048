#include "harbor/display/sdl/SdlSession.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>
#include <utility>

#include "harbor/core/Exceptions.h"
#include "harbor/display/sdl/VideoDrivers.h"

namespace harbor {

namespace {

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void SetHints(const std::string& program, const std::string& drivers) {
  // The choice already follows the user's SDL_VIDEODRIVER where that names
  // a desktop; SDL must not fall back to a driver that shows nothing.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
  // Through OpenGL, a window surface costs a software renderer's memory
  // and time; on X11 plain memory goes to the server by shared memory. On
  // Wayland SDL has no such surface, and the display shares memory with the
  // compositor itself.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing a window is the layer's decision, and the session ends only
  // when the program says so.
  SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);
  // A look at the queue always reads what has come in first, including a
  // signal that ended the session while nothing else happened.
  SDL_SetHintWithPriority(SDL_HINT_POLL_SENTINEL, "0", SDL_HINT_OVERRIDE);
  // The click that activates a window is also a click in it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A window on the desktop, not a game: the screen saver stays on and a
  // compositor keeps compositing.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, program.c_str());
}

// The events the layer has no use for are dropped before they are queued.
// Window-system events are let through so that a change SDL keeps to itself
// (the window manager's frame becoming known) still ends a wait.
void SelectEvents() {
  for (Uint32 type : {SDL_KEYUP, SDL_TEXTEDITING, SDL_TEXTINPUT, SDL_KEYMAPCHANGED,
                      SDL_CLIPBOARDUPDATE, SDL_DROPFILE, SDL_DROPTEXT, SDL_DROPBEGIN,
                      SDL_DROPCOMPLETE})
    SDL_EventState(type, SDL_IGNORE);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_StopTextInput();
}

// SDL turns SIGINT and SIGTERM into a quit event; a hang-up is the same end
// of the session, so it takes the same way.
extern "C" void HangUpAsTerminate(int) { std::raise(SIGTERM); }

Exception CannotOpen(const std::string& program, const std::string& reason) {
  return Exception(program + ": cannot open a display: " + reason);
}

// SDL names only the drivers it tried; the displays it could not reach say
// more to the user.
std::string InitFailure(const std::string& drivers) {
  std::string reached;
  for (const auto& [driver, variable] : {std::pair{"x11", "DISPLAY"}, {"wayland", "WAYLAND_DISPLAY"}}) {
    if (drivers.find(driver) == std::string::npos) continue;
    reached += (reached.empty() ? "cannot connect to " : " or ") + std::string(Environment(variable));
  }
  return reached.empty() ? std::string(SDL_GetError()) : reached;
}

}  // namespace

SdlSession::SdlSession(const std::string& program) {
  const VideoDriverChoice choice = ChooseVideoDrivers(
      Environment("SDL_VIDEODRIVER"), Environment("DISPLAY"), Environment("WAYLAND_DISPLAY"));
  if (choice.Drivers.empty()) throw CannotOpen(program, choice.MissingVariable + " is not set");
  SetHints(program, choice.Drivers);
  // Before SDL starts, as StaleWindowFilter explains.
  stale_windows_.emplace();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw CannotOpen(program, InitFailure(choice.Drivers));
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver == "x11") lost_display_.emplace(program);
  if (driver == "wayland") {
    try {
      wayland_.emplace(program);
    } catch (...) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw;
    }
  }
  SelectEvents();
  // As SDL does for SIGINT and SIGTERM, a handler or an ignored hang-up
  // (nohup) set by whoever started the program is left alone.
  sigaction(SIGHUP, nullptr, &previous_hang_up_);
  if (previous_hang_up_.sa_handler == SIG_DFL) {
    struct sigaction hang_up {};
    hang_up.sa_handler = HangUpAsTerminate;
    sigemptyset(&hang_up.sa_mask);
    sigaction(SIGHUP, &hang_up, nullptr);
  }
}

// SDL ends the session when its Wayland connection fails, as it would on a
// signal; only the connection can tell the two apart.
bool SdlSession::DisplayLost() const { return wayland_ && wayland_->Lost(); }

// The X handlers are members, so they go only after SDL has closed its
// connections and read the errors still pending on them; our Wayland
// objects go before SDL closes the connection they live on.
SdlSession::~SdlSession() {
  sigaction(SIGHUP, &previous_hang_up_, nullptr);
  wayland_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace harbor
