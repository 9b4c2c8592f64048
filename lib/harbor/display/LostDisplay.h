#pragma once

#include <string_view>

namespace harbor {

// Writes the one line a program leaves on stderr when the connection to its
// display is gone: "<program>: the connection to the display was lost".
// Safe to call from Xlib's I/O error handler: it only formats and writes.
void ReportLostDisplay(std::string_view program);

}  // namespace harbor
