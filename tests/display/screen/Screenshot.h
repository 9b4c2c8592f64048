#pragma once

#include <cstdint>
#include <vector>

namespace harbor::testing {

// What a window shows on the screen.
struct Screenshot {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB, rows top-down
};

}  // namespace harbor::testing
