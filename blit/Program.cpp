/*
 * Builds the application on the given display, sets its icon before creating the form, and returns
 * Run's result.
 */
#include "Program.h"

#include "ProgramIcons.h"
#include "Unit1.h"

int RunSeablit(harbor::Display& display, std::string_view program_path,
               harbor::ShowState start) {
  TApplication Application(display, program_path);
  seaships::DrawIcon(seaships::SeablitIcon(), seaships::kWindowIconSize, Application.Icon());
  Application.CreateForm<TForm1>();
  return Application.Run(start);
}
