#include <vector>

#include "harbor/core/Exceptions.h"
#include "harbor/display/sdl/SurfaceCopy.h"
#include "harbor/display/sdl/WindowPresenter.h"

namespace harbor {

namespace {

class SurfacePresenter final : public WindowPresenter {
 public:
  explicit SurfacePresenter(const std::string& program) : program_(program) {}

  void Present(SDL_Window* window, const TBitmap& client,
               std::span<const TRect> changed) override {
    // The surface is made again after every change of size; asking for it
    // each time costs nothing when it is still valid.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) throw CannotDraw();
    std::vector<SDL_Rect> copied;
    copied.reserve(changed.size());
    for (const TRect& area : changed) {
      if (auto rect = CopyToSurface(client, *surface, area)) copied.push_back(*rect);
    }
    if (copied.empty()) return;
    if (SDL_UpdateWindowSurfaceRects(window, copied.data(), int(copied.size())) != 0)
      throw CannotDraw();
  }

 private:
  Exception CannotDraw() const {
    return Exception(program_ + ": cannot draw a window: " + std::string(SDL_GetError()));
  }

  std::string program_;
};

}  // namespace

std::unique_ptr<WindowPresenter> MakeSurfacePresenter(const std::string& program) {
  return std::make_unique<SurfacePresenter>(program);
}

}  // namespace harbor
