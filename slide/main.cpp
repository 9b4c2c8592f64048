#include <iostream>
#include <span>

#include "CommandLine.h"
#include "Program.h"
#include "harbor/program/ProgramMain.h"

namespace {

constexpr seaships::ProgramAbout kAbout{
    .Name = "seaslide",
    .Summary = "Opens a window in which a picture of a ship slides over the sea in steps.\n"
               "The pictures are stored in the program; it reads no files.\n"};

}  // namespace

int main(int argc, char** argv) {
  // The span skips argv[0], the program's own path, which is passed on to RunProgramOnScreen
  // instead.
  if (const auto status = seaships::AnswerCommandLine(std::span(argv + 1, argv + argc), kAbout,
                                                      std::cout, std::cerr))
    return *status;
  return harbor::RunProgramOnScreen(argv[0], [](harbor::Display& display, std::string_view path) {
    return RunSeaslide(display, path);
  });
}
