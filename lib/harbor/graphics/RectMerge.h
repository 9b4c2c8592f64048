#pragma once

#include "harbor/graphics/Rect.h"

namespace harbor {

// Whether the one rectangle holding both a and b covers at most a quarter
// more than the two do: painting or sending it once then costs less than
// the two apart, and where they overlap (a picture moved by a step) the
// pixels are not handled twice.
bool WorthMerging(const TRect& a, const TRect& b);

}  // namespace harbor
