/*
 * Builds EOSError's message: the code in decimal, then the system's text on its own line.
 */
#include "harbor/core/Exceptions.h"

namespace harbor {

EOSError::EOSError(int code, const std::string& system_text)
    : Exception("System Error.  Code: " + std::to_string(code) + ".\r\n" + system_text) {}

}  // namespace harbor
