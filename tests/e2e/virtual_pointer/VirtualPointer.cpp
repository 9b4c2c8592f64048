// One pointer device on a wlroots compositor, held for as long as this
// program runs, moved and clicked by commands on standard input, one a
// line:
//   move X Y      to (X, Y) in the output's pixels
//   press B       B: left, middle or right
//   release B
//   wheel N       N notches of the wheel, towards the user where positive
//                 (as wl_pointer counts them), away from the user where not
// It says "ready" once the compositor has the device, and answers each
// command "ok" once the compositor has handled it, or "error: ..." for a
// command it does not know. The device goes when standard input ends.
//
// A client learns of a new device through wl_seat.capabilities and takes a
// wl_pointer only then: a device that came and went with each command
// would never reach it. Hence one device for the program's whole life.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// What one click of a wheel scrolls in wl_pointer's units, as libinput
// reports a mouse's wheel.
constexpr double kUnitsPerNotch = 10.0;

struct Globals {
  wl_seat* Seat = nullptr;
  wl_output* Output = nullptr;
  zwlr_virtual_pointer_manager_v1* Manager = nullptr;
  std::uint32_t ManagerVersion = 0;
  int Width = 0;  // the output's current mode, in its pixels
  int Height = 0;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.Seat) {
    globals.Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !globals.Output) {
    globals.Output =
        static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals.ManagerVersion = std::min(version, 2u);
    globals.Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
        registry, name, &zwlr_virtual_pointer_manager_v1_interface, globals.ManagerVersion));
  }
}
void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistry{Global, GlobalRemoved};

void Geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
              std::int32_t, const char*, const char*, std::int32_t) {}
void Mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
          std::int32_t) {
  auto& globals = *static_cast<Globals*>(data);
  if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
  globals.Width = width;
  globals.Height = height;
}
constexpr wl_output_listener kOutput{Geometry, Mode, nullptr, nullptr, nullptr, nullptr};

std::uint32_t Milliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

std::optional<std::uint32_t> ButtonCode(const std::string& name) {
  if (name == "left") return BTN_LEFT;
  if (name == "middle") return BTN_MIDDLE;
  if (name == "right") return BTN_RIGHT;
  return std::nullopt;
}

// Sends one command's requests; what is wrong with the command otherwise.
std::optional<std::string> Send(zwlr_virtual_pointer_v1* pointer, const Globals& globals,
                                const std::string& line) {
  std::istringstream words(line);
  std::string command;
  words >> command;
  const std::uint32_t time = Milliseconds();
  if (command == "move") {
    int x = -1;
    int y = -1;
    if (!(words >> x >> y) || x < 0 || y < 0 || x >= globals.Width || y >= globals.Height)
      return "move needs a place on the output, within " + std::to_string(globals.Width) + " x " +
             std::to_string(globals.Height);
    zwlr_virtual_pointer_v1_motion_absolute(pointer, time, std::uint32_t(x), std::uint32_t(y),
                                            std::uint32_t(globals.Width),
                                            std::uint32_t(globals.Height));
  } else if (command == "press" || command == "release") {
    std::string name;
    words >> name;
    const std::optional<std::uint32_t> code = ButtonCode(name);
    if (!code) return "no button " + name + " (left, middle or right)";
    zwlr_virtual_pointer_v1_button(pointer, time, *code,
                                   command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                      : WL_POINTER_BUTTON_STATE_RELEASED);
  } else if (command == "wheel") {
    int notches = 0;
    if (!(words >> notches) || notches == 0) return "wheel needs a number of notches, not 0";
    zwlr_virtual_pointer_v1_axis_source(pointer, WL_POINTER_AXIS_SOURCE_WHEEL);
    zwlr_virtual_pointer_v1_axis_discrete(pointer, time, WL_POINTER_AXIS_VERTICAL_SCROLL,
                                          wl_fixed_from_double(notches * kUnitsPerNotch),
                                          notches);
  } else {
    return "unknown command: " + line;
  }
  zwlr_virtual_pointer_v1_frame(pointer);
  return std::nullopt;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::cerr << "virtual_pointer: cannot connect to the compositor\n";
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &globals);
  wl_display_roundtrip(display);
  if (!globals.Manager || !globals.Output) {
    std::cerr << "virtual_pointer: the compositor has "
              << (globals.Manager ? "no output" : "no zwlr_virtual_pointer_manager_v1") << '\n';
    return 1;
  }
  wl_output_add_listener(globals.Output, &kOutput, &globals);
  wl_display_roundtrip(display);
  zwlr_virtual_pointer_v1* pointer =
      globals.ManagerVersion >= 2
          ? zwlr_virtual_pointer_manager_v1_create_virtual_pointer_with_output(
                globals.Manager, globals.Seat, globals.Output)
          : zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
  if (wl_display_roundtrip(display) < 0) {
    std::cerr << "virtual_pointer: the compositor refused the device\n";
    return 1;
  }
  std::cout << "ready" << std::endl;

  for (std::string line; std::getline(std::cin, line);) {
    if (const auto error = Send(pointer, globals, line)) {
      std::cout << "error: " << *error << std::endl;
      continue;
    }
    if (wl_display_roundtrip(display) < 0) {
      std::cerr << "virtual_pointer: the connection to the compositor was lost\n";
      return 1;
    }
    std::cout << "ok" << std::endl;
  }

  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(globals.Manager);
  wl_output_destroy(globals.Output);
  if (globals.Seat) wl_seat_destroy(globals.Seat);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
