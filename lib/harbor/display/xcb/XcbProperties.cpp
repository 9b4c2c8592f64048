/*
 * Writes the properties by which a window describes itself to the window manager, and reads back
 * those the window manager sets. The writing methods only queue requests and look at no result,
 * while the reading ones wait for the server's reply and turn a failed or absent one into a plain
 * default or nothing. Announce comes first for a new window; MakeDialogFor then replaces the
 * window type it set, so the two cannot change places.
 */
#include "harbor/display/xcb/XcbProperties.h"

#include <unistd.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace harbor {

namespace {

// xcb hands out replies allocated with malloc, which the caller must free; this does so on every
// return path.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The Motif hints every current window manager reads: which functions the
// frame offers and which decorations it draws.
constexpr std::uint32_t kHintsFunctions = 1 << 0;
constexpr std::uint32_t kHintsDecorations = 1 << 1;
constexpr std::uint32_t kFunctionMove = 1 << 2;
constexpr std::uint32_t kFunctionClose = 1 << 5;
constexpr std::uint32_t kDecorBorder = 1 << 1;
constexpr std::uint32_t kDecorTitle = 1 << 3;
constexpr std::uint32_t kDecorMenu = 1 << 4;

std::string HostName() {
  // The zeroed buffer is one byte longer than the length passed, so even a name cut short stays
  // terminated. A failure gives an empty name.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

// The icon as the desktop conventions carry it: its size, then its pixels
// as ARGB, see-through where a transparent picture has its key colour.
std::vector<std::uint32_t> IconData(const TBitmap& icon) {
  std::vector<std::uint32_t> data;
  // Two words for the size and one for each pixel: a 16 by 16 icon takes 258.
  data.reserve(2 + std::size_t(icon.Width()) * std::size_t(icon.Height()));
  data.push_back(std::uint32_t(icon.Width()));
  data.push_back(std::uint32_t(icon.Height()));
  constexpr std::uint32_t kOpaque = 0xFF000000;
  for (int y = 0; y < icon.Height(); ++y) {
    const std::size_t row = data.size();
    const Pixel* source = icon.ScanLine(y);
    if (!icon.Transparent()) {
      // Our pixels leave the top byte zero, which as ARGB would be invisible: 0x00FF8000 becomes
      // 0xFFFF8000.
      for (int x = 0; x < icon.Width(); ++x) data.push_back(kOpaque | source[x]);
      continue;
    }
    // The row starts out wholly see-through, and only the mask's opaque runs are filled in. The
    // runs of row y end where those of row y + 1 begin, so RowStart needs one entry more than the
    // icon has rows.
    data.resize(row + std::size_t(icon.Width()), 0);
    const TransparencyMask& mask = icon.Mask();
    for (std::uint32_t run = mask.RowStart[y]; run < mask.RowStart[y + 1]; ++run) {
      const OpaqueRun& opaque = mask.Runs[run];
      for (int x = opaque.Start; x < opaque.Start + opaque.Length; ++x)
        data[row + std::size_t(x)] = kOpaque | source[x];
    }
  }
  return data;
}

}  // namespace

void XcbProperties::Announce(xcb_window_t window, const WindowParams& params) {
  xcb_connection_t* c = connection_.Get();
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  SetCaption(window, params.Caption);
  // Instance and class, each ended by a zero.
  const std::string name = params.ClassName;
  // The length passed on must count both zeros: a class of "Foo" makes 8 bytes.
  const std::string both = name + '\0' + name + '\0';
  xcb_icccm_set_wm_class(c, window, std::uint32_t(both.size()), both.data());
  // With the delete protocol listed, closing the window arrives as a message to the program;
  // without it the window manager may simply cut the connection.
  xcb_atom_t protocols[] = {connection_.Atoms().WmDeleteWindow, ewmh._NET_WM_PING};
  xcb_icccm_set_wm_protocols(c, window, connection_.Atoms().WmProtocols, 2, protocols);
  xcb_ewmh_set_wm_pid(&ewmh, window, std::uint32_t(getpid()));
  // The process's machine, without which a ping tells the window manager
  // nothing it can act on.
  const std::string host = HostName();
  xcb_icccm_set_wm_client_machine(c, window, XCB_ATOM_STRING, 8, std::uint32_t(host.size()),
                                  host.data());
  // X has no window of zero width or height, so an empty Outer is announced as 1 by 1. The size is
  // used only for a window that cannot be resized.
  const TSize outer{std::max(1, params.Outer.Width()), std::max(1, params.Outer.Height())};
  SetSizeHints(window, {params.Outer.Left, params.Outer.Top},
               params.Sizeable ? std::nullopt : std::optional(outer));
  SetInitialState(window, ShowState::Normal);
  xcb_atom_t type = ewmh._NET_WM_WINDOW_TYPE_NORMAL;
  xcb_ewmh_set_wm_window_type(&ewmh, window, 1, &type);
  if (params.HasIcon()) {
    std::vector<std::uint32_t> data = IconData(*params.Icon);
    xcb_ewmh_set_wm_icon(&ewmh, XCB_PROP_MODE_REPLACE, window, std::uint32_t(data.size()),
                         data.data());
  }
}

// Call this after Announce, which would otherwise set the type back to a normal window, and before
// the first map.
void XcbProperties::MakeDialogFor(xcb_window_t window, xcb_window_t owner) {
  xcb_connection_t* c = connection_.Get();
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  xcb_icccm_set_wm_transient_for(c, window, owner);
  xcb_atom_t type = ewmh._NET_WM_WINDOW_TYPE_DIALOG;
  xcb_ewmh_set_wm_window_type(&ewmh, window, 1, &type);
  // Minimised on its own a box would take its owner with it, and it has
  // nothing more to show when larger.
  const std::uint32_t hints[5] = {kHintsFunctions | kHintsDecorations,
                                  kFunctionMove | kFunctionClose,
                                  kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  const xcb_atom_t motif = connection_.Atoms().MotifWmHints;
  // The five words are flags, functions, decorations, input mode and status. The flags name only
  // functions and decorations, so the two zeros at the end are not read as settings. The
  // property's type is the same atom as its name.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, motif, motif, 32, 5, hints);
  // Set before the window is first mapped, as the conventions ask of a
  // client; the window manager keeps the state from then on.
  xcb_atom_t modal = ewmh._NET_WM_STATE_MODAL;
  xcb_ewmh_set_wm_state(&ewmh, window, 1, &modal);
}

void XcbProperties::SetCaption(xcb_window_t window, const std::string& caption) {
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  // The caption goes out twice, for window managers that read the newer name property and for
  // those that know only the ICCCM one. Lengths are in bytes, not characters.
  xcb_ewmh_set_wm_name(&ewmh, window, std::uint32_t(caption.size()), caption.data());
  xcb_icccm_set_wm_name(connection_.Get(), window, ewmh.UTF8_STRING, 8,
                        std::uint32_t(caption.size()), caption.data());
}

// Replaces the whole property, so each call must give the fixed size again or the window becomes
// resizable.
void XcbProperties::SetSizeHints(xcb_window_t window, TPoint place, std::optional<TSize> fixed) {
  xcb_size_hints_t size{};
  xcb_icccm_size_hints_set_position(&size, 1, place.X, place.Y);
  // With this gravity the place means the top left corner of the frame, not of the window inside
  // it.
  xcb_icccm_size_hints_set_win_gravity(&size, XCB_GRAVITY_NORTH_WEST);
  if (fixed) {
    // An equal minimum and maximum is how a window says it cannot be resized.
    xcb_icccm_size_hints_set_min_size(&size, fixed->Width, fixed->Height);
    xcb_icccm_size_hints_set_max_size(&size, fixed->Width, fixed->Height);
  }
  xcb_icccm_set_wm_normal_hints(connection_.Get(), window, &size);
}

void XcbProperties::SetInitialState(xcb_window_t window, ShowState state) {
  xcb_icccm_wm_hints_t hints{};
  // Tells the window manager that the window wants the keyboard focus given to it. The hints are
  // replaced as a whole, so this is set again at each change of state.
  xcb_icccm_wm_hints_set_input(&hints, 1);
  if (state == ShowState::Minimized)
    xcb_icccm_wm_hints_set_iconic(&hints);
  else
    xcb_icccm_wm_hints_set_normal(&hints);
  xcb_icccm_set_wm_hints(connection_.Get(), window, &hints);
}

// A window manager that died leaves its announcement behind, naming a window
// that no longer exists or no longer names itself.
bool XcbProperties::WindowManagerRuns() {
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  xcb_window_t announced = XCB_NONE;
  if (!xcb_ewmh_get_supporting_wm_check_reply(
          &ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, connection_.Root()), &announced, nullptr))
    return false;
  xcb_window_t itself = XCB_NONE;
  // A live window manager's window names itself by the same property. If the window is gone the
  // request fails, and if its number now belongs to another window the property is absent or
  // differs; both give false.
  return xcb_ewmh_get_supporting_wm_check_reply(
             &ewmh, xcb_ewmh_get_supporting_wm_check(&ewmh, announced), &itself, nullptr) &&
         itself == announced;
}

std::optional<FrameExtents> XcbProperties::AnnouncedFrame(xcb_window_t window) {
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  xcb_ewmh_get_extents_reply_t extents{};
  if (!xcb_ewmh_get_frame_extents_reply(&ewmh, xcb_ewmh_get_frame_extents(&ewmh, window),
                                        &extents, nullptr))
    return std::nullopt;
  return FrameExtents{int(extents.left), int(extents.top), int(extents.right),
                      int(extents.bottom)};
}

std::vector<xcb_atom_t> XcbProperties::Atoms(xcb_window_t window, xcb_atom_t property) {
  // Asks for at most 64 words, so atoms beyond the 64th are not seen.
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_.Get(),
                             xcb_get_property(connection_.Get(), 0, window, property,
                                              XCB_ATOM_ATOM, 0, 64),
                             nullptr),
      &std::free);
  // A property that is not set comes back as a valid reply with format 0 and no type, hence the
  // checks beyond null.
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return {};
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes, four to an atom. The atoms are copied out before the reply is freed.
  return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

ShowState XcbProperties::WindowManagerState(xcb_window_t window, bool* full_screen) {
  const xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  const std::vector<xcb_atom_t> state = Atoms(window, ewmh._NET_WM_STATE);
  const auto has = [&](xcb_atom_t atom) {
    return std::find(state.begin(), state.end(), atom) != state.end();
  };
  if (full_screen) *full_screen = has(ewmh._NET_WM_STATE_FULLSCREEN);
  // Hidden is asked first because a minimised window may keep its maximised atoms. Maximised needs
  // both directions: a window stretched only vertically counts as Normal, as does one with no
  // state at all.
  if (has(ewmh._NET_WM_STATE_HIDDEN)) return ShowState::Minimized;
  if (has(ewmh._NET_WM_STATE_MAXIMIZED_VERT) && has(ewmh._NET_WM_STATE_MAXIMIZED_HORZ))
    return ShowState::Maximized;
  return ShowState::Normal;
}

std::optional<ShowState> XcbProperties::IconState(xcb_window_t window) {
  const xcb_atom_t wm_state = connection_.Atoms().WmState;
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection_.Get(),
                             xcb_get_property(connection_.Get(), 0, window, wm_state, wm_state, 0, 1),
                             nullptr),
      &std::free);
  // WM_STATE has its own atom as its type. Only its first word, the state, is requested; the value
  // must hold those 4 bytes before it is read.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
    return std::nullopt;
  const std::uint32_t state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  if (state == XCB_ICCCM_WM_STATE_ICONIC) return ShowState::Minimized;
  if (state == XCB_ICCCM_WM_STATE_NORMAL) return ShowState::Normal;
  // Withdrawn, the remaining ICCCM state, is neither an icon nor on the screen.
  return std::nullopt;
}

std::optional<TRect> XcbProperties::WorkArea() {
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  std::uint32_t desktop = 0;
  // Without a current desktop the first one's area is used.
  if (!xcb_ewmh_get_current_desktop_reply(&ewmh, xcb_ewmh_get_current_desktop(&ewmh, 0), &desktop,
                                          nullptr))
    desktop = 0;
  xcb_ewmh_get_workarea_reply_t areas{};
  if (!xcb_ewmh_get_workarea_reply(&ewmh, xcb_ewmh_get_workarea(&ewmh, 0), &areas, nullptr))
    return std::nullopt;
  std::optional<TRect> area;
  // The list has one area for each desktop, but it comes from a separate request and may be
  // shorter: desktop 2 with two areas gives nothing.
  if (desktop < areas.workarea_len) {
    const xcb_ewmh_geometry_t& g = areas.workarea[desktop];
    area = Bounds(int(g.x), int(g.y), int(g.width), int(g.height));
  }
  // The areas lie inside the reply, so it is released only after the one wanted has been copied.
  xcb_ewmh_get_workarea_reply_wipe(&areas);
  return area;
}

}  // namespace harbor
