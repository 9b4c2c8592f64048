/*
 * Prints the notice through a length-bounded format, as a string_view need not end in a null.
 */
#include "harbor/display/LostDisplay.h"

#include <cstdio>

namespace harbor {

void ReportLostDisplay(std::string_view program) {
  std::fprintf(stderr, "%.*s: the connection to the display was lost\n", int(program.size()),
               program.data());
}

}  // namespace harbor
