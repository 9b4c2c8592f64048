/*
 * Settles the command line first and opens the display only if that gives no exit status.
 */
#include <iostream>
#include <span>

#include "CommandLine.h"
#include "Program.h"
#include "harbor/program/ProgramMain.h"

namespace {

constexpr seaships::ProgramAbout kAbout{
    .Name = "seablit",
    .Summary = "Opens a window in which a ship crosses the sea, composed frame by frame from\n"
               "the pictures sea.bmp and ship.bmp in the folder it is started in.\n"};

}  // namespace

int main(int argc, char** argv) {
  // The test is whether a status came back, not its value, so a status of 0 also ends the program
  // here.
  if (const auto status = seaships::AnswerCommandLine(std::span(argv + 1, argv + argc), kAbout,
                                                      std::cout, std::cerr))
    return *status;
  return harbor::RunProgramOnScreen(argv[0], [](harbor::Display& display, std::string_view path) {
    return RunSeablit(display, path);
  });
}
