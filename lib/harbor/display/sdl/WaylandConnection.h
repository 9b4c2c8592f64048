#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;

namespace harbor {

// What our windows need from a Wayland compositor that SDL does not do, on
// SDL's own connection: shared memory for the windows' pixels (SDL offers a
// window surface on Wayland only through OpenGL), whether the seat has a
// keyboard to give focus with, and whether the connection was lost (SDL
// reports that as an ordinary quit).
//
// Our objects live on an event queue of their own, so that SDL's dispatch
// never calls into us and ours never into SDL.
class WaylandConnection {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>" when SDL's
  // connection or the compositor's shared memory cannot be had.
  explicit WaylandConnection(const std::string& program);
  ~WaylandConnection();
  WaylandConnection(const WaylandConnection&) = delete;
  WaylandConnection& operator=(const WaylandConnection&) = delete;

  // Output pixels per window pixel, as SDL scales a window it makes now:
  // the largest scale of the outputs, 1 where none says otherwise.
  int PixelScale() const { return pixel_scale_; }
  bool HasKeyboard() const { return has_keyboard_; }
  bool Lost() const;

  wl_shm* Shm() const { return shm_; }
  // Reads whatever the compositor has sent without waiting, and handles
  // what is ours of it.
  void TakeNews();
  // Waits until the compositor has handled everything sent so far and our
  // answers are in; false when the connection is gone.
  bool RoundTrip();
  void Flush();

 private:
  struct Listeners;

  wl_display* display_ = nullptr;
  wl_event_queue* queue_ = nullptr;
  wl_display* wrapper_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  int pixel_scale_ = 1;
  bool has_keyboard_ = false;
};

// The window's surface, where its pixels go; null on another display.
wl_surface* WaylandSurfaceOf(SDL_Window* window);

}  // namespace harbor
