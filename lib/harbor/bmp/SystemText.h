#pragma once

#include <string>

namespace harbor::bmp {

// The operating system's text for an errno value, in the language of the
// locale the program set, with trailing blanks, control characters and full
// stops removed so it can end a sentence of ours.
std::string SystemErrorText(int error);

}  // namespace harbor::bmp
