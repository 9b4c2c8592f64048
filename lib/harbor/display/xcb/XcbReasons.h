#pragma once

#include <string>
#include <string_view>

namespace harbor {

// Why a connection to an X server failed, in one clause: from xcb's error
// code (xcb_connection_has_error), the system's error number where xcb's
// code is its plain "cannot talk to the server", and what the server said
// when it turned us away (libxcb writes that to standard error itself;
// XcbConnection catches it), for display_name as DISPLAY gives it.
std::string ConnectFailure(int xcb_error, int error_number, std::string_view display_name,
                           std::string_view server_said);

// Why a connection that worked is gone, from xcb's error code.
std::string LossReason(int xcb_error);

}  // namespace harbor
