// plain_sdl_ship: seablit's animation written straight against SDL, as the
// yardstick for what the X server spends on it. Reads sea.bmp and ship.bmp
// from the current folder; a 326 x 241 picture area at (8, 8) of the
// window, the ship keyed on its pixel (1, 1) at y = 100, one pixel to the
// right every 50 ms; only the rectangle the ship swept is sent to the
// screen. Ends on closing the window or SIGTERM.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int kAreaX = 8;
constexpr int kAreaY = 8;
constexpr int kAreaWidth = 326;
constexpr int kAreaHeight = 241;
constexpr int kShipY = 100;
constexpr Uint64 kStepMs = 50;

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface Load(const char* file, const SDL_PixelFormat* format) {
  Surface loaded(SDL_LoadBMP(file));
  if (!loaded) return nullptr;
  return Surface(SDL_ConvertSurface(loaded.get(), format, 0));
}

int Fail() {
  std::fprintf(stderr, "plain_sdl_ship: %s\n", SDL_GetError());
  return 1;
}

Uint32 PixelAt(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
  return reinterpret_cast<const Uint32*>(row)[x];
}

class Animation {
 public:
  Animation(SDL_Window* window, Surface sea, Surface ship)
      : window_(window), sea_(std::move(sea)), ship_(std::move(ship)), x_(-ship_->w) {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    area_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, kAreaWidth, kAreaHeight, 32, screen->format->format));
    SDL_FillRect(area_.get(), nullptr, SDL_MapRGB(area_->format, 255, 255, 255));
    SDL_BlitSurface(sea_.get(), nullptr, area_.get(), nullptr);
    SDL_SetColorKey(ship_.get(), SDL_TRUE, PixelAt(*ship_, 1, 1));
  }

  bool Ready() const { return area_ != nullptr; }

  void PresentAll() {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 212, 208, 200));
    SDL_Rect at{kAreaX, kAreaY, kAreaWidth, kAreaHeight};
    SDL_BlitSurface(area_.get(), nullptr, screen, &at);
    SDL_UpdateWindowSurface(window_);
  }

  // The sea under the old place comes straight from the sea picture; SDL
  // clips each copy and writes back where it landed, hence the copies.
  void Step() {
    const SDL_Rect old_place = ShipPlace();
    SDL_Rect landed = old_place;
    SDL_BlitSurface(sea_.get(), &old_place, area_.get(), &landed);
    if (++x_ > kAreaWidth) x_ = -ship_->w;
    const SDL_Rect new_place = ShipPlace();
    landed = new_place;
    SDL_BlitSurface(ship_.get(), nullptr, area_.get(), &landed);
    Present(Union(old_place, new_place));
  }

 private:
  SDL_Rect ShipPlace() const { return {x_, kShipY, ship_->w, ship_->h}; }

  static SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect both;
    SDL_UnionRect(&a, &b, &both);
    return both;
  }

  void Present(SDL_Rect changed) {
    const SDL_Rect whole{0, 0, kAreaWidth, kAreaHeight};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&changed, &whole, &visible)) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    SDL_Rect on_screen{visible.x + kAreaX, visible.y + kAreaY, visible.w, visible.h};
    SDL_BlitSurface(area_.get(), &visible, screen, &on_screen);
    SDL_UpdateWindowSurfaceRects(window_, &on_screen, 1);
  }

  SDL_Window* window_;
  Surface sea_;
  Surface ship_;
  Surface area_;
  int x_;
};

int Run(SDL_Window* window) {
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen) return Fail();
  Surface sea = Load("sea.bmp", screen->format);
  Surface ship = Load("ship.bmp", screen->format);
  if (!sea || !ship) return Fail();
  Animation animation(window, std::move(sea), std::move(ship));
  if (!animation.Ready()) return Fail();
  animation.PresentAll();
  Uint64 due = SDL_GetTicks64() + kStepMs;
  for (;;) {
    const Uint64 now = SDL_GetTicks64();
    if (now >= due) {
      animation.Step();
      due += kStepMs * ((now - due) / kStepMs + 1);
      continue;
    }
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, int(due - now))) continue;
    if (event.type == SDL_QUIT) return 0;
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      animation.PresentAll();
  }
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail();
  // seablit's client area under openbox, where seablit has it.
  SDL_Window* window = SDL_CreateWindow("plain_sdl_ship", 241, 190, 370, 267, 0);
  if (!window) return Fail();
  const int status = Run(window);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}
