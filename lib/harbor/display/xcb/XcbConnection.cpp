/*
 * Opens the X connection and prepares what the windows share: the default screen, the ewmh atoms
 * and the layer's own. The constructor connects, finds the screen, then sends both sets of atom
 * requests before it reads a reply. A failure at any of these steps disconnects and throws, so an
 * object that exists began with a working connection; it may still be lost later, which LossReason
 * explains.
 */
#include "harbor/display/xcb/XcbConnection.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "harbor/core/Exceptions.h"
#include "harbor/display/xcb/StderrCatch.h"
#include "harbor/display/xcb/XcbReasons.h"

namespace harbor {

namespace {

// An unset DISPLAY gives an empty string, as a null pointer cannot become a std::string.
std::string DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

Exception CannotOpen(const std::string& program, const std::string& reason) {
  return Exception(program + ": cannot open a display: " + reason);
}

// A connection that fails says why: xcb's code, the system's error, or the
// server's own reason for turning us away.
xcb_connection_t* Connect(const std::string& program, int& screen_number) {
  StderrCatch server_said;
  // Cleared so that an older error is not taken for the connection's, and read straight after the
  // call, before Take's own system calls can change it.
  errno = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  const int error_number = errno;
  const std::string said = server_said.Take();
  // xcb_connect does not return null: even a failed connection is an object that must be
  // disconnected. Its error is read before that frees it.
  if (const int error = xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    throw CannotOpen(program, ConnectFailure(error, error_number, DisplayName(), said));
  }
  return connection;
}

// Counts number down while stepping through the screens: for 1, the first is passed over and the
// second returned. A number beyond the last gives null.
xcb_screen_t* ScreenNumber(xcb_connection_t* connection, int number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; screens.rem; --number, xcb_screen_next(&screens))
    if (number == 0) return screens.data;
  return nullptr;
}

// All requests go out before the first reply is read, so the whole table
// costs one round trip.
XcbAtoms InternAtoms(xcb_connection_t* connection) {
  // The order must match the fields of XcbAtoms, which the return statement fills by position.
  const char* const names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE",
                               "_MOTIF_WM_HINTS"};
  xcb_intern_atom_cookie_t cookies[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i)
    cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(names[i])), names[i]);
  xcb_atom_t atoms[std::size(names)] = {};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
    // A request that failed has no reply, and its atom stays 0, which is XCB_NONE.
    if (reply) atoms[i] = reply->atom;
  }
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4]};
}

}  // namespace

XcbConnection::XcbConnection(const std::string& program) {
  int screen_number = 0;
  connection_ = Connect(program, screen_number);
  if (!(screen_ = ScreenNumber(connection_, screen_number))) {
    // The destructor does not run when a constructor throws, so each failure from here on
    // disconnects by itself.
    xcb_disconnect(connection_);
    throw CannotOpen(program, ConnectFailure(XCB_CONN_CLOSED_INVALID_SCREEN, 0, DisplayName(), ""));
  }
  // Only sends the requests. Their replies are collected after InternAtoms has sent its own, so
  // both sets share the round trip.
  xcb_intern_atom_cookie_t* ewmh_cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
  atoms_ = InternAtoms(connection_);
  if (!xcb_ewmh_init_atoms_replies(&ewmh_, ewmh_cookies, nullptr)) {
    // The reason must be read before the disconnect, which frees the connection.
    const std::string reason = harbor::LossReason(xcb_connection_has_error(connection_));
    xcb_disconnect(connection_);
    throw CannotOpen(program, "the connection to " + DisplayName() + " was lost: " + reason);
  }
}

std::string XcbConnection::LossReason() const {
  // The harbor:: is needed: inside the class the bare name finds this method, not the free
  // function.
  return harbor::LossReason(xcb_connection_has_error(connection_));
}

XcbConnection::~XcbConnection() {
  // Frees what xcb-ewmh allocated inside ewmh_; the struct itself is a member.
  xcb_ewmh_connection_wipe(&ewmh_);
  xcb_disconnect(connection_);
}

}  // namespace harbor
