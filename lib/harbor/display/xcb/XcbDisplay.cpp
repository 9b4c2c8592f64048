#include "harbor/display/xcb/XcbDisplay.h"

#include <xcb/shm.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcb_xrm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "harbor/display/LostDisplay.h"
#include "harbor/display/xcb/XcbErrors.h"
#include "harbor/display/xcb/XcbTransport.h"
#include "harbor/display/xcb/XftDpi.h"
#include "harbor/graphics/RectMerge.h"

namespace harbor {

namespace {

constexpr std::uint32_t kEventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE |
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_PROPERTY_CHANGE;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

XcbPixelFormat FormatOf(const XcbConnection& connection, const std::string& program) {
  try {
    return XcbPixelFormat(
        XcbPixelFormat::ScreenVisual(*xcb_get_setup(connection.Get()), connection.Screen()));
  } catch (const XcbPixelFormat::Unsupported& unsupported) {
    throw Exception(program + ": cannot draw on the X server's screen: " + unsupported.Reason +
                    " (true colour at depths 15, 16, 24 and 30 is drawn)");
  }
}

int ReadXftDpi(xcb_connection_t* connection, const xcb_screen_t& screen) {
  xcb_xrm_database_t* resources =
      xcb_xrm_database_from_resource_manager(connection, const_cast<xcb_screen_t*>(&screen));
  const int dpi = PixelsPerInchFromResources(resources);
  xcb_xrm_database_free(resources);
  return dpi;
}

bool IsMapped(xcb_connection_t* connection, xcb_window_t window) {
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                      nullptr),
      &std::free);
  return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

const xcb_query_extension_reply_t* SharedMemoryExtension(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  return shm && shm->present ? shm : nullptr;
}

}  // namespace

XcbDisplay::XcbDisplay(const std::string& program)
    : program_(program),
      connection_(program),
      format_(FormatOf(connection_, program)),
      traffic_(connection_),
      properties_(connection_),
      input_(connection_.Get()),
      transport_(ChooseTransport(connection_)),
      pixels_per_inch_(ReadXftDpi(connection_.Get(), connection_.Screen())),
      windows_(program) {
  xcb_connection_t* c = connection_.Get();
  gc_ = xcb_generate_id(c);
  const std::uint32_t no_exposures = 0;
  xcb_create_gc(c, gc_, connection_.Root(), XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
}

XcbDisplay::~XcbDisplay() {
  for (auto& [handle, state] : windows_) {
    state.Image.reset();
    xcb_destroy_window(connection_.Get(), handle);
  }
  xcb_free_gc(connection_.Get(), gc_);
  xcb_flush(connection_.Get());
}

// The background is left to us: the server neither clears a newly exposed
// part nor fills the window before its first picture, so nothing flashes.
WindowHandle XcbDisplay::CreateWindow(const WindowParams& params) {
  xcb_connection_t* c = connection_.Get();
  if (params.Owner) windows_.Find(params.Owner);
  WindowState state;
  state.Record = WindowRecord::Described(params);
  const TSize outer = state.Record.Outer;
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, kEventMask};
  xcb_create_window(c, format_.Depth(), window, connection_.Root(), std::int16_t(params.Outer.Left),
                    std::int16_t(params.Outer.Top), std::uint16_t(outer.Width),
                    std::uint16_t(outer.Height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    connection_.Screen().root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK, values);
  WindowParams announced = params;
  if (announced.ClassName.empty()) announced.ClassName = program_;
  properties_.Announce(window, announced);
  if (params.Owner) properties_.MakeDialogFor(window, params.Owner);
  state.Image = std::make_unique<XcbImage>(connection_, traffic_, format_, window, gc_, transport_);
  windows_.Add(window, std::move(state));
  xcb_flush(c);
  return window;
}

void XcbDisplay::DestroyWindow(WindowHandle window) {
  WindowState* state = windows_.FindIfAlive(window);
  if (!state) return;
  state->Image.reset();
  xcb_destroy_window(connection_.Get(), window);
  xcb_flush(connection_.Get());
  windows_.Remove(window);
}

// ICCCM's request to make a window an icon.
void XcbDisplay::RequestIconic(xcb_window_t window) {
  xcb_client_message_event_t iconify{};
  iconify.response_type = XCB_CLIENT_MESSAGE;
  iconify.format = 32;
  iconify.window = window;
  iconify.type = connection_.Atoms().WmChangeState;
  iconify.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
  xcb_send_event(connection_.Get(), 0, connection_.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&iconify));
}

// A mapped window asks the window manager; one not yet mapped says how it
// wants to be shown in its state property, which the window manager reads
// as it maps it.
void XcbDisplay::RequestMaximized(xcb_window_t window, bool mapped, bool maximized) {
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  if (!mapped) {
    xcb_atom_t both[] = {ewmh._NET_WM_STATE_MAXIMIZED_VERT, ewmh._NET_WM_STATE_MAXIMIZED_HORZ};
    xcb_ewmh_set_wm_state(&ewmh, window, maximized ? 2 : 0, both);
    return;
  }
  xcb_ewmh_request_change_wm_state(
      &ewmh, 0, window, maximized ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE,
      ewmh._NET_WM_STATE_MAXIMIZED_VERT, ewmh._NET_WM_STATE_MAXIMIZED_HORZ,
      XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
}

// A window manager may refuse to minimise or maximise a window that is not
// yet on the screen, so a first show asks for the state the way it reads
// it when it maps a window: the initial state hint and the state property.
void XcbDisplay::ShowWindow(WindowHandle window, ShowState state) {
  windows_.Find(window).Showing = true;
  xcb_connection_t* c = connection_.Get();
  const bool managed = properties_.WindowManagerRuns();
  // The server's word, not the last event's: the window manager may have
  // mapped the window a moment ago.
  const bool mapped = IsMapped(c, window);
  const ShowState now = mapped ? properties_.WindowManagerState(window) : ShowState::Normal;
  if (state == ShowState::Minimized && mapped) {
    RequestIconic(window);
    xcb_flush(c);
    return;
  }
  if (state == ShowState::Maximized || (mapped && now == ShowState::Maximized))
    RequestMaximized(window, mapped, state == ShowState::Maximized);
  // Mapping a window that is an icon is the request to bring it back.
  properties_.SetInitialState(window, state);
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
  xcb_map_window(c, window);
  if (!managed) xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  xcb_flush(c);
}
// ICCCM's withdrawal: unmapped, and told to the window manager, which may
// not see the unmap of a window it keeps as an icon.
void XcbDisplay::HideWindow(WindowHandle window) {
  WindowState* hidden = windows_.FindIfAlive(window);
  if (!hidden) return;
  hidden->Showing = false;
  xcb_connection_t* c = connection_.Get();
  xcb_unmap_window(c, window);
  xcb_unmap_notify_event_t withdrawn{};
  withdrawn.response_type = XCB_UNMAP_NOTIFY;
  withdrawn.event = connection_.Root();
  withdrawn.window = window;
  xcb_send_event(c, 0, connection_.Root(),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&withdrawn));
  xcb_flush(c);
}

void XcbDisplay::SetCaption(WindowHandle window, const std::string& caption) {
  windows_.Find(window);
  properties_.SetCaption(window, caption);
  xcb_flush(connection_.Get());
}

// The window manager takes a client's place as the frame's, as for a new
// window: its gravity is the north-west corner.
void XcbDisplay::MoveWindow(WindowHandle window, int x, int y) {
  windows_.Find(window);
  const std::uint32_t place[] = {std::uint32_t(x), std::uint32_t(y)};
  xcb_configure_window(connection_.Get(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                       place);
  xcb_flush(connection_.Get());
}

// A window manager decides on the focus when asked; without one the focus
// is set directly, as nothing else would.
void XcbDisplay::FocusWindow(WindowHandle window) {
  WindowState* state = windows_.FindIfAlive(window);
  if (!state) return;
  xcb_connection_t* c = connection_.Get();
  if (properties_.WindowManagerRuns()) {
    xcb_ewmh_request_change_active_window(&connection_.Ewmh(), 0, window,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL, XCB_CURRENT_TIME,
                                          XCB_NONE);
  } else if (state->Mapped) {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  }
  xcb_flush(c);
}

TSize XcbDisplay::ClientSize(WindowHandle window) { return windows_.Find(window).Record.Client; }

FrameExtents XcbDisplay::Frame(WindowHandle window) {
  windows_.Find(window);
  return properties_.AnnouncedFrame(window).value_or(FrameExtents{});
}

TRect XcbDisplay::ScreenRect() {
  const xcb_screen_t& screen = connection_.Screen();
  return properties_.WorkArea().value_or(
      Bounds(0, 0, screen.width_in_pixels, screen.height_in_pixels));
}

std::optional<TRect> XcbDisplay::OuterRect(WindowHandle window) {
  const WindowState& state = windows_.Find(window);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(
          connection_.Get(),
          xcb_translate_coordinates(connection_.Get(), window, connection_.Root(), 0, 0), nullptr),
      &std::free);
  if (!origin) return std::nullopt;
  const FrameExtents frame = Frame(window);
  return Bounds(origin->dst_x - frame.Left, origin->dst_y - frame.Top,
                state.Record.Client.Width + frame.Left + frame.Right,
                state.Record.Client.Height + frame.Top + frame.Bottom);
}

void XcbDisplay::Present(WindowHandle window, const TBitmap& client,
                         std::span<const TRect> changed) {
  const std::vector<TRect> rects = MergedWithin(changed, client.BoundsRect());
  if (rects.empty()) return;
  windows_.Find(window).Image->Present(client, rects);
  traffic_.Flush();
}

// When the window is on the screen in its normal state, the client area
// gives up the frame's room so that the two keep the described outer size.
// A maximised window fills the screen whatever its size, and a window
// manager takes a resize as the end of maximising, so a window maximised at
// its start, by the program or by a rule of the window manager, is fitted
// when it is first back in its normal state; an icon, when it is first
// brought up. The window manager writes the restored state before the
// restored frame, so a fit made between the two is made again once the
// frame is known.
void XcbDisplay::FitFrame(xcb_window_t window, WindowState& state) {
  if (!state.Mapped) return;
  bool full_screen = false;
  if (properties_.WindowManagerState(window, &full_screen) != ShowState::Normal || full_screen)
    return;
  const auto frame = properties_.AnnouncedFrame(window);
  if (!frame || !state.Record.FitTo(*frame)) return;
  const TSize client = state.Record.Client;
  // A window the user cannot resize has its one size in its hints, which
  // the window manager holds it to.
  if (!state.Record.Sizeable) properties_.SetSizeHints(window, state.Record.Place, client);
  const std::uint32_t size[] = {std::uint32_t(client.Width), std::uint32_t(client.Height)};
  xcb_configure_window(connection_.Get(), window,
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  xcb_flush(connection_.Get());
}

// Whether a window asked to show is not on the screen yet: its first
// picture must not wait for a tick.
bool XcbDisplay::WindowComing() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& window) {
    return window.second.Showing && !window.second.Mapped;
  });
}

// The deadline is looked at after every event the layer has no use for
// too: a stream of them would otherwise hold back the timers for as long
// as it lasts. A signal that came before the wait ends it at once: its
// descriptor is readable.
std::optional<DisplayEvent> XcbDisplay::WaitEvent(const WaitFor& wait) {
  for (;;) {
    if (auto event = traffic_.NextRead()) {
      if (auto accepted = Accept(**event)) return accepted;
      if (wait.Deadline && Now() >= *wait.Deadline) return std::nullopt;
      continue;
    }
    if (connection_.Lost()) {
      ReportLostDisplay(program_, connection_.LossReason());
      return DisplayEvent{EventKind::DisplayLost};
    }
    const auto coming = WindowComing() ? ConnectionWait::Coming::AWindow : ConnectionWait::Coming::No;
    switch (traffic_.Wait(wait, coming)) {
      case ConnectionWait::Outcome::Signal:
        return DisplayEvent{EventKind::Quit};
      case ConnectionWait::Outcome::Deadline:
      case ConnectionWait::Outcome::SleptThrough:
        return std::nullopt;
      case ConnectionWait::Outcome::Readable:
        break;
    }
  }
}

TimePoint XcbDisplay::Now() { return std::chrono::steady_clock::now(); }

std::optional<DisplayEvent> XcbDisplay::Accept(xcb_generic_event_t& event) {
  const std::uint8_t type = event.response_type & 0x7F;
  switch (type) {
    case 0:
      return AcceptError(reinterpret_cast<const xcb_generic_error_t&>(event));
    case XCB_PROPERTY_NOTIFY:
      return AcceptProperty(reinterpret_cast<const xcb_property_notify_event_t&>(event));
    case XCB_CLIENT_MESSAGE:
      return AcceptMessage(reinterpret_cast<const xcb_client_message_event_t&>(event));
    case XCB_FOCUS_IN:
      return AcceptFocus(reinterpret_cast<const xcb_focus_in_event_t&>(event),
                         EventKind::Activated);
    case XCB_FOCUS_OUT:
      return AcceptFocus(reinterpret_cast<const xcb_focus_in_event_t&>(event),
                         EventKind::Deactivated);
    case XCB_MAPPING_NOTIFY:
      input_.Remap(reinterpret_cast<xcb_mapping_notify_event_t&>(event));
      return std::nullopt;
    case XCB_KEY_PRESS:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
      return AcceptInput(type, event);
    default:
      return AcceptStructure(type, event);
  }
}

std::optional<DisplayEvent> XcbDisplay::AcceptError(const xcb_generic_error_t& error) {
  const xcb_query_extension_reply_t* shm = SharedMemoryExtension(connection_.Get());
  const std::uint8_t shm_major = shm ? shm->major_opcode : 0;
  const std::string what = DescribeError(error, shm_major, shm ? shm->first_error : 0);
  switch (MeaningOf(error, shm_major)) {
    case ErrorMeaning::Harmless:
      return std::nullopt;
    case ErrorMeaning::CannotDraw:
      std::fprintf(stderr, "%s: cannot draw a window: the X server refused %s\n",
                   program_.c_str(), what.c_str());
      return DisplayEvent{EventKind::DisplayLost};
    case ErrorMeaning::Unexpected:
      std::fprintf(stderr, "%s: the X server refused %s\n", program_.c_str(), what.c_str());
      return std::nullopt;
  }
  return std::nullopt;
}

// The window's own events, not those of its parts or of others the
// server tells of.
std::optional<DisplayEvent> XcbDisplay::AcceptStructure(std::uint8_t type,
                                                        xcb_generic_event_t& event) {
  switch (type) {
    case XCB_EXPOSE: {
      const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
      if (expose.count != 0 || !windows_.FindIfAlive(expose.window)) return std::nullopt;
      return DisplayEvent::For(EventKind::Exposed, expose.window);
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      WindowState* state = windows_.FindIfAlive(configure.window);
      if (!state || configure.window != configure.event) return std::nullopt;
      state->Record.Client = {configure.width, configure.height};
      return state->Record.SizeNews(configure.window);
    }
    case XCB_MAP_NOTIFY: {
      const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      WindowState* state = windows_.FindIfAlive(map.window);
      if (!state || map.window != map.event) return std::nullopt;
      state->Mapped = true;
      FitFrame(map.window, *state);
      return DisplayEvent::For(EventKind::Shown, map.window);
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
      WindowState* state = windows_.FindIfAlive(unmap.window);
      if (state && unmap.window == unmap.event) state->Mapped = false;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<DisplayEvent> XcbDisplay::AcceptInput(std::uint8_t type,
                                                    xcb_generic_event_t& event) {
  switch (type) {
    case XCB_KEY_PRESS: {
      const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
      if (!windows_.FindIfAlive(key.event)) return std::nullopt;
      return input_.Key(key);
    }
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      if (!windows_.FindIfAlive(motion.event)) return std::nullopt;
      return input_.Motion(motion);
    }
    default: {
      const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
      if (!windows_.FindIfAlive(button.event)) return std::nullopt;
      return input_.Button(button, type == XCB_BUTTON_PRESS);
    }
  }
}

// Show states are reported when they change: from the ICCCM state for an
// icon, which is all a window manager tells of a window it kept as an icon
// from the start, and from the desktop's state for maximising.
std::optional<DisplayEvent> XcbDisplay::AcceptProperty(const xcb_property_notify_event_t& event) {
  WindowState* state = windows_.FindIfAlive(event.window);
  if (!state || event.state != XCB_PROPERTY_NEW_VALUE) return std::nullopt;
  const xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  if (event.atom == connection_.Atoms().WmState) {
    const auto icon = properties_.IconState(event.window);
    if (!icon) return std::nullopt;
    return state->Record.StateNews(event.window,
                                   *icon == ShowState::Minimized
                                       ? ShowState::Minimized
                                       : properties_.WindowManagerState(event.window));
  }
  if (event.atom == ewmh._NET_WM_STATE) {
    FitFrame(event.window, *state);
    const ShowState shown = properties_.WindowManagerState(event.window);
    if (shown == ShowState::Minimized) return std::nullopt;  // told by WM_STATE
    return state->Record.StateNews(event.window, shown);
  }
  if (event.atom == ewmh._NET_FRAME_EXTENTS) FitFrame(event.window, *state);
  return std::nullopt;
}

// Closing is the layer's decision: the window manager only asks. Its pings
// are answered at once, as the conventions ask, so that it never takes the
// program for hung while it sleeps between ticks.
std::optional<DisplayEvent> XcbDisplay::AcceptMessage(const xcb_client_message_event_t& event) {
  if (!windows_.FindIfAlive(event.window) || event.type != connection_.Atoms().WmProtocols)
    return std::nullopt;
  const xcb_atom_t protocol = event.data.data32[0];
  if (protocol == connection_.Atoms().WmDeleteWindow)
    return DisplayEvent::For(EventKind::CloseRequested, event.window);
  if (protocol == connection_.Ewmh()._NET_WM_PING) {
    xcb_client_message_event_t pong = event;
    pong.window = connection_.Root();
    xcb_send_event(connection_.Get(), 0, connection_.Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&pong));
    xcb_flush(connection_.Get());
  }
  return std::nullopt;
}

// The focus moving between a window and its own parts, or held by a
// keyboard grab (a window manager's key binding), is no change of the
// active window.
std::optional<DisplayEvent> XcbDisplay::AcceptFocus(const xcb_focus_in_event_t& event,
                                                    EventKind kind) {
  if (!windows_.FindIfAlive(event.event)) return std::nullopt;
  if (event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB)
    return std::nullopt;
  if (event.detail == XCB_NOTIFY_DETAIL_INFERIOR || event.detail == XCB_NOTIFY_DETAIL_POINTER)
    return std::nullopt;
  return DisplayEvent::For(kind, event.event);
}

}  // namespace harbor
