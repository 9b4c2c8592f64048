/*
 * Runs a program on the screen display and turns a std::exception that escapes into exit status 1.
 */
#include "harbor/app/ProgramMain.h"

#include <clocale>
#include <exception>
#include <iostream>

#include "harbor/display/screen/ScreenDisplay.h"
#include "harbor/app/Application.h"

namespace harbor {

int RunProgramOnScreen(const char* argv0, const std::string& program_name, const ProgramRun& run) {
  std::setlocale(LC_ALL, "");
  try {
    // Local to the try block, so unwinding lets go of display before the handler prints.
    const auto display = OpenScreenDisplay(program_name);
    return run(*display, ProgramFilePath(argv0));
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}

}  // namespace harbor
