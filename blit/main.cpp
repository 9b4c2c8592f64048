#include <clocale>
#include <exception>
#include <iostream>

#include "Program.h"
#include "harbor/display/ScreenDisplay.h"
#include "harbor/ui/Application.h"

int main(int, char** argv) {
  // The system's texts in failure messages follow the user's language.
  std::setlocale(LC_ALL, "");
  try {
    const auto display = harbor::OpenScreenDisplay("seablit");
    return RunSeablit(*display, harbor::ProgramFilePath(argv[0]));
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
