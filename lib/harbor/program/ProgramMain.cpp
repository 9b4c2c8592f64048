#include "harbor/program/ProgramMain.h"

#include <clocale>
#include <filesystem>
#include <exception>
#include <iostream>

#include "harbor/display/screen/ScreenDisplay.h"
#include "harbor/app/Application.h"
#include "harbor/core/SessionEnd.h"
#include "harbor/widgets/InterfaceText.h"

namespace harbor {

namespace {

// The catalogues are installed beside the program, as the prefix lays
// them out: <prefix>/games/seablit and <prefix>/share/locale; a build
// makes them in the same place relative to its programs.
std::string LocaleFolder(const std::string& program_path) {
  const std::filesystem::path program(program_path);
  return (program.parent_path().parent_path() / "share" / "locale").string();
}

}  // namespace

int RunProgramOnScreen(const char* argv0, const ProgramRun& run) {
  // The title lower-cases in the user's language, so it is taken after it.
  std::setlocale(LC_ALL, "");
  const std::string path = ProgramFilePath(argv0);
  BindMessageCatalogues(LocaleFolder(path));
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
