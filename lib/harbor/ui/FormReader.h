#pragma once

#include <span>
#include <string_view>

#include "harbor/core/Resources.h"

namespace harbor {

class TForm;

// Reads the window description description_name from resources into form:
// its own settings, its controls and timers in the order given, each bound
// to the form's published field of its name as it is made, and events bound
// to the form's published handlers. Throws EDescriptionError naming the file
// and line of anything unknown.
void ReadForm(TForm& form, std::span<const Resource> resources,
              std::string_view description_name);

}  // namespace harbor
