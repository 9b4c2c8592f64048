#pragma once

#include <memory>
#include <vector>

#include "harbor/graphics/Color.h"

namespace harbor {

// The colour table of a picture of 8 bits per pixel or fewer. Pictures hold
// it by shared reference, so one palette given to several pictures is
// released once, when its last holder goes.
struct TPalette {
  std::vector<TColor> Entries;
};

using PaletteRef = std::shared_ptr<const TPalette>;

}  // namespace harbor
