#pragma once

#include <string_view>

namespace harbor {

// Writes the one line a program leaves on stderr when the connection to its
// display is gone: "<program>: the connection to the display was lost:
// <reason>", the reason as the display library tells it.
void ReportLostDisplay(std::string_view program, std::string_view reason);

}  // namespace harbor
