/*
 * Turns xcb's connection error codes into one readable clause, separately for a connection that
 * never came up and for one that was lost later. Only the general stream error at connecting needs
 * more evidence: the server's own words, then a fresh host lookup, then errno, the first that
 * explains anything being used. The other codes map straight to a text, with the raw number as the
 * fallback.
 */
#include "harbor/display/xcb/XcbReasons.h"

#include <netdb.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace harbor {

namespace {

// The host part of a display name that names one ("host:0", not ":0" or a
// socket's path), else nothing.
std::string HostOf(std::string_view display_name) {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  const std::string name(display_name);
  if (!xcb_parse_display(name.c_str(), &host, &display, &screen)) return {};
  // xcb allocates the host with malloc, so free must release it on every return; the returned
  // string is copied before that happens.
  std::unique_ptr<char, decltype(&std::free)> owned(host, &std::free);
  // An empty host, a path and "unix" all mean a local socket, so there is no name to look up.
  if (!host || host[0] == '\0' || host[0] == '/' || std::strcmp(host, "unix") == 0) return {};
  return host;
}

// xcb keeps no reason of its own when the server's host cannot be found:
// asked again, the resolver gives it. What errno holds after it then is
// the resolver's leftover (a name service module's, such as mDNS's
// EINVAL), not a reason.
std::optional<std::string> Unresolved(const std::string& host) {
  // This lookup may block while the resolver waits on the network. Its result is getaddrinfo's own
  // code, which gai_strerror reads and strerror does not.
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int failed = getaddrinfo(host.c_str(), nullptr, &hints, &found);
  if (found) freeaddrinfo(found);
  if (failed) return host + ": " + gai_strerror(failed);
  return std::nullopt;
}

// Cuts trailing blanks and line ends only; text made of nothing else becomes empty, which
// StreamFailure takes as the server having said nothing.
std::string Trimmed(std::string_view text) {
  const auto end = text.find_last_not_of(" \t\r\n");
  return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// The screen number in the name: 2 for "host:0.2", and 0 where none is given or the name does not
// parse.
int ScreenOf(std::string_view display_name) {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  const std::string name(display_name);
  if (xcb_parse_display(name.c_str(), &host, &display, &screen)) std::free(host);
  return screen;
}

std::string StreamFailure(int error_number, std::string_view display_name,
                          std::string_view server_said) {
  // The server's words come first, being the most specific. The lookup must precede errno, which a
  // failed lookup can leave misleading.
  if (const std::string said = Trimmed(server_said); !said.empty()) return said;
  const std::string host = HostOf(display_name);
  if (!host.empty())
    if (auto unresolved = Unresolved(host)) return *unresolved;
  // EAGAIN only says that nothing could be read yet, so it falls through to the general texts, as
  // 0 does.
  if (error_number != 0 && error_number != EAGAIN) return std::strerror(error_number);
  if (!host.empty()) return "no X server answers on " + host;
  return "the X server did not answer";
}

}  // namespace

std::string ConnectFailure(int xcb_error, int error_number, std::string_view display_name,
                           std::string_view server_said) {
  const std::string prefix = "cannot connect to " + std::string(display_name) + ": ";
  switch (xcb_error) {
    case XCB_CONN_ERROR:
      return prefix + StreamFailure(error_number, display_name, server_said);
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
      return prefix + "the X server lacks an extension that is needed";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return prefix + "out of memory";
    case XCB_CONN_CLOSED_PARSE_ERR:
      return prefix + "that is not a display name, which has the form [host]:number[.screen]";
    case XCB_CONN_CLOSED_INVALID_SCREEN:
      return prefix + "the X server has no screen " + std::to_string(ScreenOf(display_name));
    default:
      return prefix + "xcb error " + std::to_string(xcb_error);
  }
}

// XCB_CONN_ERROR reads differently here than in ConnectFailure: the connection once worked, so the
// host and errno are not consulted.
std::string LossReason(int xcb_error) {
  switch (xcb_error) {
    case XCB_CONN_ERROR:
      return "the X server closed the connection";
    case XCB_CONN_CLOSED_EXT_NOTSUPPORTED:
      return "a request needed an extension the X server lacks";
    case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
      return "out of memory";
    case XCB_CONN_CLOSED_REQ_LEN_EXCEED:
      return "a request was longer than the X server takes";
    case XCB_CONN_CLOSED_FDPASSING_FAILED:
      return "a file descriptor could not be passed to the X server";
    default:
      return "xcb error " + std::to_string(xcb_error);
  }
}

}  // namespace harbor
