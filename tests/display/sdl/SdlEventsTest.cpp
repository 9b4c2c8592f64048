// What SDL's events mean to the layer, and which ones it never sees.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harbor/display/sdl/SdlEvents.h"

namespace harbor::testing {
namespace {

// Not 0, so that a translation which loses the window's id cannot pass for one that carries it.
constexpr Uint32 kWindow = 7;

// Writes out the whole event, whatever its kind, so that comparing two texts also catches a field
// that was set when it should have been left alone. An event that is not passed on reads "none".
std::string Describe(const std::optional<DisplayEvent>& event) {
  if (!event) return "none";
  // Indexed by the enumerator's value: the names must stay in EventKind's order, and a new kind
  // needs its name at the same place, or the later ones are misnamed. The same holds for the two
  // tables below.
  static const char* const kinds[] = {
      "Activated", "Deactivated", "Shown",   "CloseRequested", "Resized",
      "Exposed",   "Minimized",   "Restored", "Maximized",     "MouseDown",
      "MouseUp",   "MouseMove",   "Wheel",    "KeyDown",       "Quit",
      "DisplayLost"};
  static const char* const buttons[] = {"Left", "Middle", "Right"};
  static const char* const keys[] = {"Other", "Enter", "Space", "Escape", "Tab",
                                     "Left",  "Right", "Up",    "Down",   "F4"};
  std::ostringstream text;
  text << kinds[int(event->Kind)] << " w" << event->Window << " at " << event->X << ","
       << event->Y << " size " << event->Width << "x" << event->Height << " button "
       << buttons[int(event->Button)] << " wheel " << event->WheelX << "," << event->WheelY
       << " key " << keys[int(event->KeyCode)] << (event->Shift ? " shift" : "")
       << (event->Alt ? " alt" : "");
  return text.str();
}

// The text of a default event with the kind, the window and whatever adjust changes. Fields that
// adjust leaves alone are thereby expected to keep their defaults in the translated event too.
std::string Expect(EventKind kind, Uint32 window, auto&& adjust) {
  DisplayEvent event;
  event.Kind = kind;
  event.Window = window;
  adjust(event);
  return Describe(event);
}

std::string Expect(EventKind kind, Uint32 window = kWindow) {
  return Expect(kind, window, [](DisplayEvent&) {});
}

// The two data values mean what the window event makes of them: width and height for a size
// change, the new position for a move. They stay 0 where the event has no use for them.
SDL_Event WindowEvent(Uint8 which, Sint32 data1 = 0, Sint32 data2 = 0) {
  SDL_Event event{};
  // Each member of SDL_Event's union begins with the type, so setting it here also sets
  // event.type.
  event.window.type = SDL_WINDOWEVENT;
  event.window.windowID = kWindow;
  event.window.event = which;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

// Press and release share one SDL structure and differ only in the type, so the caller gives it.
SDL_Event Button(Uint32 type, Uint8 button, Sint32 x, Sint32 y) {
  SDL_Event event{};
  event.button.type = type;
  event.button.windowID = kWindow;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The place is relative to the window and may lie outside it, as a negative x does.
SDL_Event Motion(Sint32 x, Sint32 y) {
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.windowID = kWindow;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// x and y are the amounts turned, not a place; the pointer's place goes separately into mouseX and
// mouseY.
SDL_Event Wheel(Sint32 x, Sint32 y, Uint32 direction, Sint32 at_x, Sint32 at_y) {
  SDL_Event event{};
  event.wheel.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = kWindow;
  event.wheel.x = x;
  event.wheel.y = y;
  event.wheel.direction = direction;
  event.wheel.mouseX = at_x;
  event.wheel.mouseY = at_y;
  return event;
}

// The modifiers go into the key event itself. They are apart from those in Case, which reach
// TranslateEvent as its second argument.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers) {
  SDL_Event event{};
  event.key.type = type;
  event.key.windowID = kWindow;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  return event;
}

// For events that belong to no window. Everything but the type is zero.
SDL_Event OfType(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

// One row of the tables below: an SDL event, the modifiers held at the time, and the text its
// translation must give.
struct Case {
  std::string name;
  SDL_Event event;
  // SDL's mouse events carry no modifiers of their own, so the state of the keyboard is handed
  // over beside them.
  SDL_Keymod modifiers;
  // Made by Expect, or "none" where the layer must not hear of the event.
  std::string expected;
};

// Names the case in googletest's output, which would otherwise show the bytes of the structure.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Translation : public ::testing::TestWithParam<Case> {};

// Both sides are texts from Describe, so a failure shows the two events field by field.
TEST_P(Translation, GivesTheLayersEvent) {
  EXPECT_EQ(Describe(TranslateEvent(GetParam().event, GetParam().modifiers)),
            GetParam().expected);
}

// Gives an adjustment for Expect that sets only the place. It holds x and y by value, as it
// outlives this call, and can also be called inside a longer adjustment, as At(3, 4)(e).
auto At(int x, int y) {
  return [x, y](DisplayEvent& e) {
    e.X = x;
    e.Y = y;
  };
}

// Changes of the window itself. Those that the layer has no event for must give "none" and not
// some default event.
INSTANTIATE_TEST_SUITE_P(
    WindowChanges, Translation,
    ::testing::Values(
        Case{"focus gained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), KMOD_NONE,
             Expect(EventKind::Activated)},
        Case{"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), KMOD_NONE,
             Expect(EventKind::Deactivated)},
        Case{"shown", WindowEvent(SDL_WINDOWEVENT_SHOWN), KMOD_NONE, Expect(EventKind::Shown)},
        Case{"close", WindowEvent(SDL_WINDOWEVENT_CLOSE), KMOD_NONE,
             Expect(EventKind::CloseRequested)},
        Case{"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), KMOD_NONE,
             Expect(EventKind::Exposed)},
        Case{"minimized", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), KMOD_NONE,
             Expect(EventKind::Minimized)},
        Case{"maximized", WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), KMOD_NONE,
             Expect(EventKind::Maximized)},
        Case{"restored", WindowEvent(SDL_WINDOWEVENT_RESTORED), KMOD_NONE,
             Expect(EventKind::Restored)},
        Case{"size changed", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 370, 267), KMOD_NONE,
             Expect(EventKind::Resized, kWindow,
                    [](DisplayEvent& e) {
                      // The width comes from data1 and the height from data2; as 370 and 267
                      // differ, swapping them would fail.
                      e.Width = 370;
                      e.Height = 267;
                    })},
        // The user's resizes come twice, as RESIZED and SIZE_CHANGED; one is enough.
        Case{"resized", WindowEvent(SDL_WINDOWEVENT_RESIZED, 370, 267), KMOD_NONE, "none"},
        Case{"moved", WindowEvent(SDL_WINDOWEVENT_MOVED, 10, 10), KMOD_NONE, "none"},
        Case{"pointer entered", WindowEvent(SDL_WINDOWEVENT_ENTER), KMOD_NONE, "none"},
        Case{"offered focus", WindowEvent(SDL_WINDOWEVENT_TAKE_FOCUS), KMOD_NONE, "none"}));

// Shift and Alt come from the state passed beside the event. Left and right modifier keys both
// occur in the cases, since either must set the same flag. The plain left press names no button,
// so Left has to be the default event's button.
INSTANTIATE_TEST_SUITE_P(
    Mouse, Translation,
    ::testing::Values(
        Case{"left press", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), KMOD_NONE,
             Expect(EventKind::MouseDown, kWindow, At(10, 20))},
        Case{"right release with shift",
             Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 3, 4), KMOD_LSHIFT,
             Expect(EventKind::MouseUp, kWindow,
                    [](DisplayEvent& e) {
                      At(3, 4)(e);
                      e.Button = MouseButton::Right;
                      e.Shift = true;
                    })},
        Case{"middle press with alt", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
             KMOD_RALT,
             Expect(EventKind::MouseDown, kWindow,
                    [](DisplayEvent& e) {
                      e.Button = MouseButton::Middle;
                      e.Alt = true;
                    })},
        Case{"side button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), KMOD_NONE, "none"},
        Case{"move", Motion(-5, 300), KMOD_NONE, Expect(EventKind::MouseMove, kWindow, At(-5, 300))},
        Case{"wheel away from the user", Wheel(0, 1, SDL_MOUSEWHEEL_NORMAL, 8, 9), KMOD_NONE,
             Expect(EventKind::Wheel, kWindow,
                    [](DisplayEvent& e) {
                      // The pointer's place, 8 and 9, must come from mouseX and mouseY and not
                      // from the amounts turned.
                      At(8, 9)(e);
                      e.WheelY = 1;
                    })},
        Case{"flipped wheel, shifted", Wheel(2, -1, SDL_MOUSEWHEEL_FLIPPED, 0, 0), KMOD_RSHIFT,
             Expect(EventKind::Wheel, kWindow, [](DisplayEvent& e) {
               // A flipped wheel reports both amounts with the opposite sign, so 2 and -1 have to
               // come out as -2 and 1.
               e.WheelX = -2;
               e.WheelY = 1;
               e.Shift = true;
             })}));

// Only presses are passed on. A key without a code of its own, such as a letter, still gives
// KeyDown with the default code. The letter's case passes KMOD_SHIFT beside an event without
// modifiers and expects no Shift.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, Translation,
    ::testing::Values(
        Case{"return", KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE), KMOD_NONE,
             Expect(EventKind::KeyDown, kWindow, [](DisplayEvent& e) { e.KeyCode = Key::Enter; })},
        Case{"keypad enter", KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NONE), KMOD_NONE,
             Expect(EventKind::KeyDown, kWindow, [](DisplayEvent& e) { e.KeyCode = Key::Enter; })},
        Case{"space", KeyEvent(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE), KMOD_NONE,
             Expect(EventKind::KeyDown, kWindow, [](DisplayEvent& e) { e.KeyCode = Key::Space; })},
        Case{"escape", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE), KMOD_NONE,
             Expect(EventKind::KeyDown, kWindow,
                    [](DisplayEvent& e) { e.KeyCode = Key::Escape; })},
        // The key's own modifiers count, not the state passed for the mouse.
        Case{"shift tab", KeyEvent(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT), KMOD_NONE,
             Expect(EventKind::KeyDown, kWindow,
                    [](DisplayEvent& e) {
                      e.KeyCode = Key::Tab;
                      e.Shift = true;
                    })},
        Case{"alt f4", KeyEvent(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), KMOD_NONE,
             Expect(EventKind::KeyDown, kWindow,
                    [](DisplayEvent& e) {
                      // Alt+F4 stays a key press with its flag; the translation does not make a
                      // CloseRequested of it.
                      e.KeyCode = Key::F4;
                      e.Alt = true;
                    })},
        Case{"arrows", KeyEvent(SDL_KEYDOWN, SDLK_DOWN, KMOD_NONE), KMOD_NONE,
             Expect(EventKind::KeyDown, kWindow, [](DisplayEvent& e) { e.KeyCode = Key::Down; })},
        Case{"a letter", KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_NONE), KMOD_SHIFT,
             Expect(EventKind::KeyDown, kWindow, [](DisplayEvent&) {})},
        Case{"release", KeyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_NONE), KMOD_NONE, "none"}));

// Quit concerns the whole program, so window 0 is expected. SDL's two ways of ending the program
// give the same event.
INSTANTIATE_TEST_SUITE_P(
    Session, Translation,
    ::testing::Values(Case{"quit", OfType(SDL_QUIT), KMOD_NONE, Expect(EventKind::Quit, 0)},
                      Case{"terminating", OfType(SDL_APP_TERMINATING), KMOD_NONE,
                           Expect(EventKind::Quit, 0)},
                      Case{"window system", OfType(SDL_SYSWMEVENT), KMOD_NONE, "none"},
                      Case{"text", OfType(SDL_TEXTINPUT), KMOD_NONE, "none"}));

}  // namespace
}  // namespace harbor::testing
