/*
 * Converts between output pixels and the window units SDL uses on Wayland, and supplies the parent
 * link and events a newly shown window needs. RememberOwner leaves the owner's id on the window
 * before it is shown; AttachToOwner reads it back afterwards. WindowShown only queues events, so
 * they arrive through the ordinary event loop.
 */
#include "harbor/display/sdl/WaylandWindow.h"

#include <algorithm>
#include <cstdint>

#include "harbor/display/sdl/WaylandConnection.h"

namespace harbor {

namespace {

constexpr const char* kOwnerKey = "harbor.owner";

void PostWindowEvent(SDL_Window* window, SDL_WindowEventID which) {
  SDL_Event event{};
  event.window.type = SDL_WINDOWEVENT;
  event.window.windowID = SDL_GetWindowID(window);
  event.window.event = Uint8(which);
  SDL_PushEvent(&event);
}

}  // namespace

TSize WindowUnitsFor(TSize pixels, int scale) {
  // Rounds up so that the pixels asked for always fit: 101 at scale 2 gives 51 units, and 0 gives
  // 1. scale must not be zero.
  const auto units = [scale](int side) { return std::max(1, (side + scale - 1) / scale); };
  return {units(pixels.Width), units(pixels.Height)};
}

DisplayEvent InOutputPixels(DisplayEvent event, int scale) {
  switch (event.Kind) {
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
    case EventKind::Wheel:
      event.X *= scale;
      event.Y *= scale;
      break;
    case EventKind::Resized:
      event.Width *= scale;
      event.Height *= scale;
      break;
    default:
      break;
  }
  return event;
}

void RememberOwner(SDL_Window* window, SDL_Window* owner) {
  SDL_SetWindowData(window, kOwnerKey,
                    reinterpret_cast<void*>(std::uintptr_t(SDL_GetWindowID(owner))));
}

void AttachToOwner(SDL_Window* window) {
  const auto owner_id = Uint32(reinterpret_cast<std::uintptr_t>(SDL_GetWindowData(window, kOwnerKey)));
  // Id 0 means no owner was kept; an owner destroyed since is simply not found, where a stored
  // pointer would dangle.
  if (SDL_Window* owner = owner_id ? SDL_GetWindowFromID(owner_id) : nullptr)
    SDL_SetWindowModalFor(window, owner);
}

void WindowShown(SDL_Window* window, const WaylandConnection& connection) {
  PostWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
  if (!connection.HasKeyboard()) PostWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
}

}  // namespace harbor
