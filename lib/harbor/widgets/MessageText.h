#pragma once

#include <string>

namespace harbor {

// The text the failure message box shows for an exception's message: the
// message with a full stop added when the code of its last character is
// greater than that of the full stop; an empty message stays empty.
std::string MessageBoxText(const std::string& message);

}  // namespace harbor
