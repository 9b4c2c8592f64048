#include "harbor/program/ProgramMain.h"

#include <clocale>
#include <exception>
#include <iostream>

#include "harbor/display/screen/ScreenDisplay.h"
#include "harbor/app/Application.h"
#include "harbor/core/SessionEnd.h"

namespace harbor {

int RunProgramOnScreen(const char* argv0, const ProgramRun& run) {
  // The title lower-cases in the user's language, so it is taken after it.
  std::setlocale(LC_ALL, "");
  const std::string path = ProgramFilePath(argv0);
  try {
    const auto display = OpenScreenDisplay(ApplicationTitle(path));
    return run(*display, path);
  } catch (const SessionEnding&) {
    return 0;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}

}  // namespace harbor
