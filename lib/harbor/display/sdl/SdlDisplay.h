#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "harbor/display/Display.h"
#include "harbor/display/sdl/SdlSession.h"
#include "harbor/display/sdl/SurfaceCopy.h"
#include "harbor/display/sdl/WindowPresenter.h"

namespace harbor {

// The desktop's display through SDL2: each window's client area is a
// window surface in plain memory, updated only where the layer changed it.
// On Wayland the layer's pixels are the output's: a window is sized in the
// compositor's units for as many output pixels as described, and events
// come in output pixels. There the compositor places windows and draws
// their frames, which the client is never told of: the frame is none and
// the window's place unknown.
//
// A window is created with its client area as large as the described outer
// size and its frame's corner at the described place. When the window is
// first on the screen in its normal state (shown, or later brought up from
// an icon or back from maximised), the client area shrinks by the window
// manager's frame so that frame and client together keep the described
// outer size; the layer learns this as Resized. Without a window manager
// there is no frame, and showing a window gives it the focus.
//
// Destroying, hiding or focusing a window that no longer exists does
// nothing, so that teardown in any order is safe; anything else asked of
// such a window throws Exception.
class SdlDisplay final : public Display {
 public:
  // Throws Exception "<program>: cannot open a display: <reason>".
  explicit SdlDisplay(const std::string& program);
  ~SdlDisplay() override;

  WindowHandle CreateWindow(const WindowParams& params) override;
  void DestroyWindow(WindowHandle window) override;
  void ShowWindow(WindowHandle window, ShowState state) override;
  void HideWindow(WindowHandle window) override;
  void SetCaption(WindowHandle window, const std::string& caption) override;
  void MoveWindow(WindowHandle window, int x, int y) override;
  void FocusWindow(WindowHandle window) override;

  TSize ClientSize(WindowHandle window) override;
  FrameExtents Frame(WindowHandle window) override;
  TRect ScreenRect() override;
  std::optional<TRect> OuterRect(WindowHandle window) override;

  void Present(WindowHandle window, const TBitmap& client,
               std::span<const TRect> changed) override;
  std::optional<DisplayEvent> WaitEvent(std::optional<TimePoint> deadline) override;

  TimePoint Now() override;
  int PixelsPerInch() override { return pixels_per_inch_; }

 private:
  struct WindowState {
    SDL_Window* Sdl = nullptr;
    TSize Outer;              // the described outer size, kept once the frame is known
    std::optional<FrameExtents> FittedTo;  // the frame the client area last gave room to
    TSize Reported;           // the client size the layer was last told of
    ShowState ReportedState = ShowState::Normal;
  };

  WindowState& Find(WindowHandle window);
  WindowState* FindIfAlive(WindowHandle window);
  void ShowThroughSdl(SDL_Window* sdl, ShowState state);
  void FitFrame(WindowState& state);
  void FitFramesOn(const SDL_Event& event);
  std::optional<SDL_Event> NextSdlEvent(std::optional<TimePoint> deadline);
  std::optional<DisplayEvent> Accept(const SDL_Event& event);
  std::optional<DisplayEvent> IconStateOf(const SDL_Event& event);
  bool IsNews(WindowState& state, const DisplayEvent& event);

  SdlSession session_;
  std::string program_;
  int pixel_scale_;
  int pixels_per_inch_;
  std::unique_ptr<WindowPresenter> presenter_;
  std::map<WindowHandle, WindowState> windows_;
};

}  // namespace harbor
