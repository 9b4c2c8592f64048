// A minimal program on the screen display, for checking how such a program
// ends: it shows one window, says "ready" and waits until the session ends.
#include <exception>
#include <iostream>

#include "harbor/display/ScreenDisplay.h"

int main() {
  try {
    const auto display = harbor::OpenScreenDisplay("display_probe");
    harbor::WindowParams params;
    params.Caption = "probe";
    params.Outer = harbor::Bounds(20, 20, 160, 120);
    const harbor::WindowHandle window = display->CreateWindow(params);
    display->ShowWindow(window, harbor::ShowState::Normal);
    std::cout << "ready" << std::endl;
    for (;;) {
      const auto event = display->WaitEvent(std::nullopt);
      if (event && event->Kind == harbor::EventKind::Quit) return 0;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
