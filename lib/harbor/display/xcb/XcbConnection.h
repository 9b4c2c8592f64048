#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <string>

namespace harbor {

// The atoms our windows need beyond the desktop conventions' own (which
// xcb-ewmh interns).
struct XcbAtoms {
  xcb_atom_t WmProtocols = XCB_NONE;
  xcb_atom_t WmDeleteWindow = XCB_NONE;
  xcb_atom_t WmState = XCB_NONE;
  xcb_atom_t WmChangeState = XCB_NONE;
  xcb_atom_t MotifWmHints = XCB_NONE;
};

// One connection to the X server named by DISPLAY, with its default screen
// and every atom the windows use, interned in one round trip at the start.
class XcbConnection {
 public:
  // Throws Exception "<program>: cannot open a display: cannot connect to
  // <DISPLAY>: <reason>" (XcbReasons.h).
  explicit XcbConnection(const std::string& program);
  ~XcbConnection();
  XcbConnection(const XcbConnection&) = delete;
  XcbConnection& operator=(const XcbConnection&) = delete;

  xcb_connection_t* Get() const { return connection_; }
  const xcb_screen_t& Screen() const { return *screen_; }
  xcb_window_t Root() const { return screen_->root; }
  xcb_ewmh_connection_t& Ewmh() { return ewmh_; }
  const XcbAtoms& Atoms() const { return atoms_; }

  // Whether the connection is gone: the server ended or cut us off.
  bool Lost() const { return xcb_connection_has_error(connection_) != 0; }
  // Why it is gone, once it is.
  std::string LossReason() const;

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_ewmh_connection_t ewmh_{};
  XcbAtoms atoms_;
};

}  // namespace harbor
