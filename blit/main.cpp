#include "Program.h"
#include "harbor/app/ProgramMain.h"

int main(int, char** argv) {
  return harbor::RunProgramOnScreen(argv[0], [](harbor::Display& display, std::string_view path) {
    return RunSeablit(display, path);
  });
}
