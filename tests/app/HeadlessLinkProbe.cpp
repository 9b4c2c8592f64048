// An application on the headless display, as the tests of the application
// model and of the programs make one; links_test.py reads what it links.
// Built, never run.
#include "harbor/app/Application.h"
#include "harbor/display/headless/HeadlessDisplay.h"

int main() {
  harbor::HeadlessDisplay display;
  harbor::TApplication application(display, "/usr/games/probe");
  return application.Title().empty() ? 1 : 0;
}
