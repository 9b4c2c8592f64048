/*
 * Opens the connection to the X server, finds the default screen and interns the window atoms, or
 * throws one message naming DISPLAY whichever step fails. The constructor sends the xcb-ewmh
 * requests and its own before it reads a reply, so both sets share the wait.
 */
#include "harbor/display/xcb/XcbConnection.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

std::string CannotConnect(const std::string& program) {
  const char* display = std::getenv("DISPLAY");
  return program + ": cannot open a display: cannot connect to " + (display ? display : "");
}

xcb_screen_t* ScreenNumber(xcb_connection_t* connection, int number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Counts down to the wanted screen: 1 skips the first and returns the second. A number past the
  // last gives null.
  for (; screens.rem; --number, xcb_screen_next(&screens))
    if (number == 0) return screens.data;
  return nullptr;
}

// All requests go out before the first reply is read, so the whole table
// costs one round trip.
XcbAtoms InternAtoms(xcb_connection_t* connection) {
  // The order must match the fields of XcbAtoms, which the return fills by position.
  const char* const names[] = {"WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE",
                               "_MOTIF_WM_HINTS"};
  xcb_intern_atom_cookie_t cookies[std::size(names)];
  for (std::size_t i = 0; i < std::size(names); ++i)
    cookies[i] = xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(names[i])), names[i]);
  xcb_atom_t atoms[std::size(names)] = {};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookies[i], nullptr), &std::free);
    // A failed request leaves its atom at zero, which is XCB_NONE.
    if (reply) atoms[i] = reply->atom;
  }
  return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4]};
}

}  // namespace

XcbConnection::XcbConnection(const std::string& program) {
  int screen_number = 0;
  connection_ = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection_) ||
      !(screen_ = ScreenNumber(connection_, screen_number))) {
    // A failed connection must be released too, and the destructor does not run when the
    // constructor throws.
    xcb_disconnect(connection_);
    throw Exception(CannotConnect(program));
  }
  xcb_intern_atom_cookie_t* ewmh_cookies = xcb_ewmh_init_atoms(connection_, &ewmh_);
  atoms_ = InternAtoms(connection_);
  if (!xcb_ewmh_init_atoms_replies(&ewmh_, ewmh_cookies, nullptr)) {
    xcb_disconnect(connection_);
    throw Exception(CannotConnect(program));
  }
}

XcbConnection::~XcbConnection() {
  xcb_ewmh_connection_wipe(&ewmh_);
  xcb_disconnect(connection_);
}

}  // namespace harbor
