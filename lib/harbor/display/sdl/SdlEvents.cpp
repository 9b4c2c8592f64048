/*
 * Turns one SDL event into at most one event of the layer, or into nothing where the layer has no
 * use for it. TranslateEvent chooses a helper by the event's type, which also says which member of
 * SDL's union may be read. No state is kept here: repeats are dropped and coordinates scaled
 * later, in SdlDisplay::Accept. Mouse events carry no modifiers in SDL, so the caller passes them
 * in, while a key press brings its own.
 */
#include "harbor/display/sdl/SdlEvents.h"

namespace harbor {

namespace {

// The masks cover the left and the right key, so either one held sets the flag.
void SetModifiers(DisplayEvent& event, Uint16 modifiers) {
  event.Shift = (modifiers & KMOD_SHIFT) != 0;
  event.Alt = (modifiers & KMOD_ALT) != 0;
}

// SDL's window ID serves as the layer's handle unchanged, since CreateWindow takes its handles
// from SDL_GetWindowID.
std::optional<DisplayEvent> FromWindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return DisplayEvent::For(EventKind::Activated, window.windowID);
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return DisplayEvent::For(EventKind::Deactivated, window.windowID);
    case SDL_WINDOWEVENT_SHOWN:
      return DisplayEvent::For(EventKind::Shown, window.windowID);
    case SDL_WINDOWEVENT_CLOSE:
      return DisplayEvent::For(EventKind::CloseRequested, window.windowID);
    case SDL_WINDOWEVENT_EXPOSED:
      return DisplayEvent::For(EventKind::Exposed, window.windowID);
    case SDL_WINDOWEVENT_MINIMIZED:
      return DisplayEvent::For(EventKind::Minimized, window.windowID);
    case SDL_WINDOWEVENT_MAXIMIZED:
      return DisplayEvent::For(EventKind::Maximized, window.windowID);
    case SDL_WINDOWEVENT_RESTORED:
      return DisplayEvent::For(EventKind::Restored, window.windowID);
    // Every change of size, by the user or by the program, comes as
    // SIZE_CHANGED; RESIZED repeats the user's ones.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      DisplayEvent event = DisplayEvent::For(EventKind::Resized, window.windowID);
      // Passed on unscaled: Accept multiplies by the pixel scale before IsNews compares the size
      // with the last one reported, so scaling here too would count twice.
      event.Width = window.data1;
      event.Height = window.data2;
      return event;
    }
    default:
      return std::nullopt;
  }
}

std::optional<MouseButton> ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

// A button the layer does not know gives nothing for its press and its release alike, so neither
// arrives without the other.
std::optional<DisplayEvent> FromButton(const SDL_MouseButtonEvent& button, SDL_Keymod modifiers) {
  const auto which = ButtonOf(button.button);
  if (!which) return std::nullopt;
  DisplayEvent event = DisplayEvent::For(
      button.type == SDL_MOUSEBUTTONDOWN ? EventKind::MouseDown : EventKind::MouseUp,
      button.windowID);
  event.X = button.x;
  event.Y = button.y;
  event.Button = *which;
  SetModifiers(event, modifiers);
  return event;
}

DisplayEvent FromMotion(const SDL_MouseMotionEvent& motion, SDL_Keymod modifiers) {
  DisplayEvent event = DisplayEvent::For(EventKind::MouseMove, motion.windowID);
  event.X = motion.x;
  event.Y = motion.y;
  SetModifiers(event, modifiers);
  return event;
}

DisplayEvent FromWheel(const SDL_MouseWheelEvent& wheel, SDL_Keymod modifiers) {
  DisplayEvent event = DisplayEvent::For(EventKind::Wheel, wheel.windowID);
  // A flipped wheel reports its amounts with the opposite sign, and this turns them back: a
  // flipped y of -1 gives a WheelY of 1.
  const int sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  event.X = wheel.mouseX;
  event.Y = wheel.mouseY;
  event.WheelX = sign * wheel.x;
  event.WheelY = sign * wheel.y;
  SetModifiers(event, modifiers);
  return event;
}

// Unlike an unknown button, an unlisted key is still reported, as Other.
Key KeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F4:
      return Key::F4;
    default:
      return Key::Other;
  }
}

// The repeat field is not looked at, so a key held down gives a KeyDown for each repeat SDL sends.
DisplayEvent FromKey(const SDL_KeyboardEvent& key) {
  DisplayEvent event = DisplayEvent::For(EventKind::KeyDown, key.windowID);
  event.KeyCode = KeyOf(key.keysym.sym);
  SetModifiers(event, key.keysym.mod);
  return event;
}

}  // namespace

std::optional<DisplayEvent> TranslateEvent(const SDL_Event& event, SDL_Keymod modifiers) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return FromWindowEvent(event.window);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return FromButton(event.button, modifiers);
    case SDL_MOUSEMOTION:
      return FromMotion(event.motion, modifiers);
    case SDL_MOUSEWHEEL:
      return FromWheel(event.wheel, modifiers);
    case SDL_KEYDOWN:
      return FromKey(event.key);
    // SDL reports SIGINT and SIGTERM (and, through us, SIGHUP) as a quit.
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      // A quit belongs to no window, hence 0; Accept returns it before looking the window up,
      // which would find none and drop it.
      return DisplayEvent::For(EventKind::Quit, 0);
    default:
      return std::nullopt;
  }
}

}  // namespace harbor
