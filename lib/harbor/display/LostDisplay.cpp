/*
 * Gives each string view's length as a precision, since a view need not end in a null byte.
 */
#include "harbor/display/LostDisplay.h"

#include <cstdio>

namespace harbor {

void ReportLostDisplay(std::string_view program, std::string_view reason) {
  std::fprintf(stderr, "%.*s: the connection to the display was lost: %.*s\n", int(program.size()),
               program.data(), int(reason.size()), reason.data());
}

}  // namespace harbor
