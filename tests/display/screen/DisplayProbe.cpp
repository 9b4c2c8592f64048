// A minimal program on the screen display, for checking how such a program
// ends and where it shows: it shows one window, white, says "ready" and
// waits until the session ends, or, as a program does, reports a display
// that went away. (A Wayland compositor shows a window only once it has a
// picture.)
#include <exception>
#include <iostream>

#include "harbor/display/screen/ScreenDisplay.h"

int main() {
  try {
    const auto display = harbor::OpenScreenDisplay("display_probe");
    harbor::WindowParams params;
    params.Caption = "probe";
    params.Outer = harbor::Bounds(20, 20, 160, 120);
    const harbor::WindowHandle window = display->CreateWindow(params);
    display->ShowWindow(window, harbor::ShowState::Normal);
    harbor::TBitmap client;
    const harbor::TSize size = display->ClientSize(window);
    client.SetSize(size.Width, size.Height);
    client.Canvas().FillRect(client.BoundsRect(), harbor::clWhite);
    std::cout << "ready" << std::endl;
    for (;;) {
      const auto event = display->WaitEvent({});
      if (event && event->Kind == harbor::EventKind::Exposed) {
        const harbor::TRect all = client.BoundsRect();
        display->Present(window, client, {&all, 1});
      }
      if (event && event->Kind == harbor::EventKind::Quit) return 0;
      if (event && event->Kind == harbor::EventKind::DisplayLost) return 1;
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
