/*
 * Turns the user's driver request and the values of the two display variables into the list SDL is
 * to try. The request is reduced to the known desktop names, both drivers stand in when none is
 * left, and those without a display are then dropped. The result depends on the arguments alone,
 * as nothing here reads the environment or calls SDL.
 */
#include "harbor/display/sdl/VideoDrivers.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace harbor {

namespace {

constexpr std::string_view kX11 = "x11";
constexpr std::string_view kWayland = "wayland";

std::string_view Trimmed(std::string_view text) {
  // The cast matters: isspace is undefined for a negative char.
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

bool SameName(std::string_view a, std::string_view b) {
  // Given both ends, equal also compares lengths, so a mere prefix such as "x1" does not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The desktop drivers the user named, in the user's order, as SDL reads the
// variable: names separated by commas, in any case.
std::vector<std::string_view> NamedDesktopDrivers(std::string_view requested) {
  std::vector<std::string_view> named;
  while (!requested.empty()) {
    const std::size_t comma = requested.find(',');
    const std::string_view name = Trimmed(requested.substr(0, comma));
    for (const std::string_view known : {kX11, kWayland}) {
      // Storing the constant rather than the user's spelling lets later code compare with ==, and
      // drops repeats such as "x11,X11".
      if (SameName(name, known) && std::find(named.begin(), named.end(), known) == named.end())
        named.push_back(known);
    }
    requested = comma == std::string_view::npos ? std::string_view() : requested.substr(comma + 1);
  }
  return named;
}

}  // namespace

bool NamesDesktopDriver(std::string_view requested) {
  return !NamedDesktopDrivers(requested).empty();
}

VideoDriverChoice ChooseVideoDrivers(std::string_view requested, std::string_view x_display,
                                     std::string_view wayland_display) {
  std::vector<std::string_view> wanted = NamedDesktopDrivers(requested);
  if (wanted.empty()) wanted = {kX11, kWayland};
  VideoDriverChoice choice;
  // For "Wayland,x11" with only DISPLAY set, wayland is skipped and Drivers becomes "x11".
  for (const std::string_view driver : wanted) {
    const bool there = driver == kX11 ? !x_display.empty() : !wayland_display.empty();
    if (!there) continue;
    if (!choice.Drivers.empty()) choice.Drivers += ',';
    choice.Drivers += driver;
  }
  // With neither variable set, the first wanted driver decides which one is reported.
  if (choice.Drivers.empty())
    choice.MissingVariable = wanted.front() == kWayland ? "WAYLAND_DISPLAY" : "DISPLAY";
  return choice;
}

}  // namespace harbor
