#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>

namespace harbor {

// What an X error on one of the display's own requests means to the
// program. None is dropped unread.
enum class ErrorMeaning {
  // The server came to a request about a window after the window manager
  // or the user had already done away with what it named: a focus handed
  // to a window that was unmapped meanwhile.
  Harmless,
  // The window or its pixels cannot be shown: the program cannot go on.
  CannotDraw,
  // Anything else: told on stderr, and the program goes on.
  Unexpected,
};

ErrorMeaning MeaningOf(const xcb_generic_error_t& error, std::uint8_t shm_major);

// "BadMatch on PutImage", as xdpyinfo and xtrace name them.
std::string DescribeError(const xcb_generic_error_t& error, std::uint8_t shm_major,
                          std::uint8_t shm_first_error);

}  // namespace harbor
