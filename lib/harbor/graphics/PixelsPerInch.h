#pragma once

namespace harbor {

// The resolution that window descriptions, fonts and the drawn widgets'
// measures are written for, and what a display reports when it can't tell
// its own.
constexpr int kDesignPixelsPerInch = 96;

}  // namespace harbor
