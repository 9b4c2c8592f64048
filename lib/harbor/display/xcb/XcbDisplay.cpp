#include "harbor/display/xcb/XcbDisplay.h"

#include <poll.h>
#include <xcb/shm.h>
#include <xcb/xcb_icccm.h>
#include <xcb/xcb_xrm.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdlib>
#include <vector>

#include "harbor/display/LostDisplay.h"
#include "harbor/display/XftDpi.h"

namespace harbor {

namespace {

constexpr std::uint32_t kEventMask =
    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE |
    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
    XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_PROPERTY_CHANGE;

// How near a deadline must be for the wait to sleep through the server's
// traffic (WaitForTraffic): a tick of the fastest timer the programs run.
constexpr Milliseconds kCoalesceWithin{50};

// Whole milliseconds to wait, rounded up so that a wait never ends just
// before the deadline and has to be repeated at once; -1 waits for ever.
int TimeoutFor(std::optional<TimePoint> deadline, TimePoint now) {
  if (!deadline) return -1;
  if (*deadline <= now) return 0;
  const auto left = std::chrono::ceil<Milliseconds>(*deadline - now).count();
  return int(std::min<decltype(left)>(left, INT_MAX));
}

// The layer's pixels go to the server as they are: 0x00RRGGBB in 32-bit
// words, which is what a 24-bit true-colour screen with 32-bit pixels in
// the machine's byte order takes.
bool TakesOurPixels(xcb_connection_t* connection, const xcb_screen_t& screen) {
  if (screen.root_depth != 24) return false;
  const xcb_setup_t* setup = xcb_get_setup(connection);
  const bool little_endian = std::endian::native == std::endian::little;
  if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != little_endian) return false;
  bool pixels_of_32_bits = false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
       xcb_format_next(&formats))
    if (formats.data->depth == 24) pixels_of_32_bits = formats.data->bits_per_pixel == 32;
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths))
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals))
      if (visuals.data->visual_id == screen.root_visual)
        return pixels_of_32_bits && visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
               visuals.data->red_mask == 0xFF0000 && visuals.data->green_mask == 0xFF00 &&
               visuals.data->blue_mask == 0xFF;
  return false;
}

// Shared memory passed as a descriptor (MIT-SHM 1.2); a server without it,
// or one on another machine, takes the pixels in the requests.
bool SharedMemoryOffered(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  if (!shm || !shm->present) return false;
  std::unique_ptr<xcb_shm_query_version_reply_t, decltype(&std::free)> version(
      xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr),
      &std::free);
  return version && (version->major_version > 1 ||
                     (version->major_version == 1 && version->minor_version >= 2));
}

int ReadXftDpi(xcb_connection_t* connection, xcb_screen_t& screen) {
  xcb_xrm_database_t* resources = xcb_xrm_database_from_resource_manager(connection, &screen);
  if (!resources) return kDesignPixelsPerInch;
  char* value = nullptr;
  int dpi = kDesignPixelsPerInch;
  if (xcb_xrm_resource_get_string(resources, "Xft.dpi", "Xft.Dpi", &value) >= 0 && value)
    dpi = PixelsPerInchFromXftDpi(value);
  std::free(value);
  xcb_xrm_database_free(resources);
  return dpi;
}

bool IsMapped(xcb_connection_t* connection, xcb_window_t window) {
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                      nullptr),
      &std::free);
  return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
}

}  // namespace

XcbDisplay::XcbDisplay(const std::string& program)
    : program_(program),
      connection_(program),
      properties_(connection_),
      input_(connection_.Get()),
      pixels_per_inch_(kDesignPixelsPerInch) {
  xcb_connection_t* c = connection_.Get();
  if (!TakesOurPixels(c, connection_.Screen()))
    throw Unsupported(program + ": the display's screen is not 24-bit true colour");
  shared_memory_ = SharedMemoryOffered(c);
  pixels_per_inch_ = ReadXftDpi(c, const_cast<xcb_screen_t&>(connection_.Screen()));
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

XcbDisplay::WindowState* XcbDisplay::FindIfAlive(WindowHandle window) {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

XcbDisplay::WindowState& XcbDisplay::Find(WindowHandle window) {
  WindowState* state = FindIfAlive(window);
  if (!state) throw Exception(program_ + ": no window " + std::to_string(window));
  return *state;
}

// The background is left to us: the server neither clears a newly exposed
// part nor fills the window before its first picture, so nothing flashes.
WindowHandle XcbDisplay::CreateWindow(const WindowParams& params) {
  xcb_connection_t* c = connection_.Get();
  if (params.Owner) Find(params.Owner);
  const TSize outer{std::max(1, params.Outer.Width()), std::max(1, params.Outer.Height())};
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t values[] = {XCB_BACK_PIXMAP_NONE, XCB_GRAVITY_NORTH_WEST, kEventMask};
  xcb_create_window(c, connection_.Screen().root_depth, window, connection_.Root(),
                    std::int16_t(params.Outer.Left), std::int16_t(params.Outer.Top),
                    std::uint16_t(outer.Width), std::uint16_t(outer.Height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, connection_.Screen().root_visual,
                    XCB_CW_BACK_PIXMAP | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK, values);
  WindowParams announced = params;
  if (announced.ClassName.empty()) announced.ClassName = program_;
  properties_.Announce(window, announced);
  if (params.Owner) properties_.MakeDialogFor(window, params.Owner);
  WindowState& state = windows_[window];
  state.Outer = outer;
  state.Place = {params.Outer.Left, params.Outer.Top};
  state.Sizeable = params.Sizeable;
  state.Client = outer;
  state.Reported = outer;
  state.Image = std::make_unique<XcbImage>(connection_, window, gc_, shared_memory_);
  xcb_flush(c);
  return window;
}

void XcbDisplay::DestroyWindow(WindowHandle window) {
  WindowState* state = FindIfAlive(window);
  if (!state) return;
  state->Image.reset();
  xcb_destroy_window(connection_.Get(), window);
  xcb_flush(connection_.Get());
  windows_.erase(window);
}

// A window manager may refuse to minimise or maximise a window that is not
// yet on the screen, so a first show asks for the state the way it reads
// it when it maps a window: the initial state hint and the state property.
void XcbDisplay::ShowWindow(WindowHandle window, ShowState state) {
  Find(window).Showing = true;
  xcb_connection_t* c = connection_.Get();
  xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  const bool managed = properties_.WindowManagerRuns();
  // The server's word, not the last event's: the window manager may have
  // mapped the window a moment ago.
  const bool mapped = IsMapped(c, window);
  const ShowState now = mapped ? properties_.WindowManagerState(window) : ShowState::Normal;
  const auto maximize = [&](xcb_ewmh_wm_state_action_t action) {
    xcb_ewmh_request_change_wm_state(&ewmh, 0, window, action, ewmh._NET_WM_STATE_MAXIMIZED_VERT,
                                     ewmh._NET_WM_STATE_MAXIMIZED_HORZ,
                                     XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
  };
  switch (state) {
    case ShowState::Normal:
      if (mapped && now == ShowState::Maximized) maximize(XCB_EWMH_WM_STATE_REMOVE);
      break;
    case ShowState::Maximized:
      if (mapped) {
        maximize(XCB_EWMH_WM_STATE_ADD);
      } else {
        xcb_atom_t both[] = {ewmh._NET_WM_STATE_MAXIMIZED_VERT, ewmh._NET_WM_STATE_MAXIMIZED_HORZ};
        xcb_ewmh_set_wm_state(&ewmh, window, 2, both);
      }
      break;
    case ShowState::Minimized:
      if (mapped) {
        // ICCCM's request to make a window an icon.
        xcb_client_message_event_t iconify{};
        iconify.response_type = XCB_CLIENT_MESSAGE;
        iconify.format = 32;
        iconify.window = window;
        iconify.type = connection_.Atoms().WmChangeState;
        iconify.data.data32[0] = XCB_ICCCM_WM_STATE_ICONIC;
        xcb_send_event(c, 0, connection_.Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&iconify));
        xcb_flush(c);
        return;
      }
      break;
  }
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
  WindowState* hidden = FindIfAlive(window);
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
  Find(window);
  properties_.SetCaption(window, caption);
  xcb_flush(connection_.Get());
}

// The window manager takes a client's place as the frame's, as for a new
// window: its gravity is the north-west corner.
void XcbDisplay::MoveWindow(WindowHandle window, int x, int y) {
  Find(window);
  const std::uint32_t place[] = {std::uint32_t(x), std::uint32_t(y)};
  xcb_configure_window(connection_.Get(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                       place);
  xcb_flush(connection_.Get());
}

// A window manager decides on the focus when asked; without one the focus
// is set directly, as nothing else would.
void XcbDisplay::FocusWindow(WindowHandle window) {
  WindowState* state = FindIfAlive(window);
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

TSize XcbDisplay::ClientSize(WindowHandle window) { return Find(window).Client; }

FrameExtents XcbDisplay::Frame(WindowHandle window) {
  Find(window);
  return properties_.AnnouncedFrame(window).value_or(FrameExtents{});
}

TRect XcbDisplay::ScreenRect() {
  const xcb_screen_t& screen = connection_.Screen();
  return properties_.WorkArea().value_or(
      Bounds(0, 0, screen.width_in_pixels, screen.height_in_pixels));
}

std::optional<TRect> XcbDisplay::OuterRect(WindowHandle window) {
  const WindowState& state = Find(window);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
      xcb_translate_coordinates_reply(
          connection_.Get(),
          xcb_translate_coordinates(connection_.Get(), window, connection_.Root(), 0, 0), nullptr),
      &std::free);
  if (!origin) return std::nullopt;
  const FrameExtents frame = Frame(window);
  return Bounds(origin->dst_x - frame.Left, origin->dst_y - frame.Top,
                state.Client.Width + frame.Left + frame.Right,
                state.Client.Height + frame.Top + frame.Bottom);
}

void XcbDisplay::Present(WindowHandle window, const TBitmap& client,
                         std::span<const TRect> changed) {
  const std::vector<TRect> rects = RectanglesToSend(changed, client.BoundsRect());
  if (rects.empty()) return;
  XcbImage& image = *Find(window).Image;
  WaitUntilRead(image, client, rects);
  image.Present(client, rects);
  // Sending reads what the server has sent as well: xcb looks at both ways
  // of the connection before it writes.
  xcb_flush(connection_.Get());
  unread_ = false;
}

// The server reads a present's pixels some time after the request; the next
// present may write them only after that. At a tick's pace the word is long
// there; other events read meanwhile are kept for the loop. A server that
// does not answer within a second is not waited for any longer: a torn
// picture is better than a program that hangs with it.
void XcbDisplay::WaitUntilRead(XcbImage& image, const TBitmap& client,
                               std::span<const TRect> rects) {
  if (!image.Busy(client, rects)) return;
  const TimePoint give_up = Now() + std::chrono::seconds(1);
  while (image.Busy(client, rects) && !connection_.Lost()) {
    if (xcb_generic_event_t* raw = xcb_poll_for_event(connection_.Get())) {
      EventPtr event(raw, &std::free);
      if (!TakeCompletion(*event)) held_.push_back(std::move(event));
      continue;
    }
    const int timeout = TimeoutFor(give_up, Now());
    pollfd server{xcb_get_file_descriptor(connection_.Get()), POLLIN, 0};
    if (timeout == 0 || poll(&server, 1, timeout) == 0) {
      image.Abandon();
      return;
    }
  }
}

// Every completion is taken as it comes, whichever window's it is.
bool XcbDisplay::TakeCompletion(const xcb_generic_event_t& event) {
  for (auto& [handle, state] : windows_)
    if (state.Image->Completed(event)) return true;
  return false;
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
  if (!frame || *frame == FrameExtents{} || state.FittedTo == frame) return;
  state.FittedTo = frame;
  state.Client = {std::max(1, state.Outer.Width - frame->Left - frame->Right),
                  std::max(1, state.Outer.Height - frame->Top - frame->Bottom)};
  // A window the user cannot resize has its one size in its hints, which
  // the window manager holds it to.
  if (!state.Sizeable) properties_.SetSizeHints(window, state.Place, state.Client);
  const std::uint32_t size[] = {std::uint32_t(state.Client.Width),
                                std::uint32_t(state.Client.Height)};
  xcb_configure_window(connection_.Get(), window,
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  xcb_flush(connection_.Get());
}

// Events already read, without reading: the socket is read only once poll
// has said there is something to read, so an idle tick costs no failed
// read.
std::optional<XcbDisplay::EventPtr> XcbDisplay::NextQueuedEvent() {
  if (!held_.empty()) {
    EventPtr event = std::move(held_.front());
    held_.pop_front();
    return event;
  }
  if (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_.Get()))
    return EventPtr(event, &std::free);
  return std::nullopt;
}

// Whether a window asked to show is not on the screen yet.
bool XcbDisplay::WindowComing() const {
  return std::any_of(windows_.begin(), windows_.end(), [](const auto& window) {
    return window.second.Showing && !window.second.Mapped;
  });
}

// Sleeps until the server sends something, a signal comes or the deadline
// passes, and reads what came. A deadline within kCoalesceWithin is slept
// through whatever the server sends: at a timer's pace that is mostly its
// word on a present, and waking for it would double the program's
// wake-ups. What it sent is read by the timer's present, which reads in
// passing as it sends, or else before the next sleep; a window's events
// and a lost connection wait at most about that long, and a signal still
// ends the sleep at once. While a window is coming onto the screen the
// server is listened to, so that its first picture does not wait for a
// tick.
XcbDisplay::Traffic XcbDisplay::WaitForTraffic(std::optional<TimePoint> deadline) {
  if (unread_) {
    unread_ = false;
    if (ReadTraffic()) return Traffic::Some;
  }
  const TimePoint now = Now();
  if (deadline && *deadline <= now) return ReadTraffic() ? Traffic::Some : Traffic::None;
  xcb_flush(connection_.Get());
  if (deadline && *deadline - now <= kCoalesceWithin && !WindowComing()) {
    if (signals_.SleepFor(*deadline - now)) return Traffic::Signal;
    unread_ = true;
    return Traffic::None;
  }
  pollfd watched[] = {{xcb_get_file_descriptor(connection_.Get()), POLLIN, 0},
                      {signals_.Descriptor(), POLLIN, 0}};
  const int ready = poll(watched, 2, TimeoutFor(deadline, now));
  if (ready > 0 && watched[1].revents && signals_.Take()) return Traffic::Signal;
  if (ready <= 0) return Traffic::None;
  return ReadTraffic() ? Traffic::Some : Traffic::None;
}

bool XcbDisplay::ReadTraffic() {
  xcb_generic_event_t* event = xcb_poll_for_event(connection_.Get());
  if (!event) return false;
  held_.push_back(EventPtr(event, &std::free));
  return true;
}

// The deadline is looked at after every event the layer has no use for
// too: a stream of them would otherwise hold back the timers for as long
// as it lasts. A signal that came before the wait ends it at once: its
// descriptor is readable.
std::optional<DisplayEvent> XcbDisplay::WaitEvent(std::optional<TimePoint> deadline) {
  for (;;) {
    if (auto event = NextQueuedEvent()) {
      if (auto accepted = Accept(**event)) return accepted;
    } else if (connection_.Lost()) {
      ReportLostDisplay(program_);
      return DisplayEvent{EventKind::DisplayLost};
    } else {
      const Traffic traffic = WaitForTraffic(deadline);
      if (traffic == Traffic::Signal) return DisplayEvent{EventKind::Quit};
      if (traffic == Traffic::None) return std::nullopt;
      continue;
    }
    if (deadline && Now() >= *deadline) return std::nullopt;
  }
}

TimePoint XcbDisplay::Now() { return std::chrono::steady_clock::now(); }

std::optional<DisplayEvent> XcbDisplay::Accept(xcb_generic_event_t& event) {
  const std::uint8_t type = event.response_type & 0x7F;
  if (TakeCompletion(event)) return std::nullopt;
  switch (type) {
    case XCB_EXPOSE: {
      const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
      if (expose.count != 0 || !FindIfAlive(expose.window)) return std::nullopt;
      return DisplayEvent::For(EventKind::Exposed, expose.window);
    }
    case XCB_CONFIGURE_NOTIFY: {
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      WindowState* state = FindIfAlive(configure.window);
      if (!state || configure.window != configure.event) return std::nullopt;
      state->Client = {configure.width, configure.height};
      return ShownOrResized(configure.window, *state);
    }
    case XCB_MAP_NOTIFY: {
      const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      WindowState* state = FindIfAlive(map.window);
      if (!state || map.window != map.event) return std::nullopt;
      state->Mapped = true;
      FitFrame(map.window, *state);
      return DisplayEvent::For(EventKind::Shown, map.window);
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& unmap = reinterpret_cast<const xcb_unmap_notify_event_t&>(event);
      if (WindowState* state = FindIfAlive(unmap.window); state && unmap.window == unmap.event)
        state->Mapped = false;
      return std::nullopt;
    }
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
    case XCB_KEY_PRESS: {
      const auto& key = reinterpret_cast<const xcb_key_press_event_t&>(event);
      if (!FindIfAlive(key.event)) return std::nullopt;
      return input_.Key(key);
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
      if (!FindIfAlive(button.event)) return std::nullopt;
      return input_.Button(button, type == XCB_BUTTON_PRESS);
    }
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      if (!FindIfAlive(motion.event)) return std::nullopt;
      return input_.Motion(motion);
    }
    case XCB_MAPPING_NOTIFY:
      input_.Remap(reinterpret_cast<xcb_mapping_notify_event_t&>(event));
      return std::nullopt;
    default:
      // Errors name requests about windows the server or the window manager
      // had already done away with (a focus handed to a window that went),
      // which the layer need not hear of.
      return std::nullopt;
  }
}

// Sizes are reported when they change, however many times the server
// tells of them.
std::optional<DisplayEvent> XcbDisplay::ShownOrResized(xcb_window_t window, WindowState& state) {
  if (state.Client == state.Reported) return std::nullopt;
  state.Reported = state.Client;
  DisplayEvent resized = DisplayEvent::For(EventKind::Resized, window);
  resized.Width = state.Client.Width;
  resized.Height = state.Client.Height;
  return resized;
}

// Show states are reported when they change: from the ICCCM state for an
// icon, which is all a window manager tells of a window it kept as an icon
// from the start, and from the desktop's state for maximising.
std::optional<DisplayEvent> XcbDisplay::AcceptProperty(const xcb_property_notify_event_t& event) {
  WindowState* state = FindIfAlive(event.window);
  if (!state || event.state != XCB_PROPERTY_NEW_VALUE) return std::nullopt;
  const xcb_ewmh_connection_t& ewmh = connection_.Ewmh();
  if (event.atom == connection_.Atoms().WmState) {
    const auto icon = properties_.IconState(event.window);
    if (!icon) return std::nullopt;
    return NewState(event.window, *icon == ShowState::Minimized
                                      ? ShowState::Minimized
                                      : properties_.WindowManagerState(event.window));
  }
  if (event.atom == ewmh._NET_WM_STATE) {
    FitFrame(event.window, *state);
    const ShowState shown = properties_.WindowManagerState(event.window);
    if (shown == ShowState::Minimized) return std::nullopt;  // told by WM_STATE
    return NewState(event.window, shown);
  }
  if (event.atom == ewmh._NET_FRAME_EXTENTS) FitFrame(event.window, *state);
  return std::nullopt;
}

std::optional<DisplayEvent> XcbDisplay::NewState(xcb_window_t window, ShowState shown) {
  WindowState& state = Find(window);
  if (shown == state.ReportedState) return std::nullopt;
  state.ReportedState = shown;
  const EventKind kind = shown == ShowState::Minimized   ? EventKind::Minimized
                         : shown == ShowState::Maximized ? EventKind::Maximized
                                                         : EventKind::Restored;
  return DisplayEvent::For(kind, window);
}

// Closing is the layer's decision: the window manager only asks. Its pings
// are answered at once, as the conventions ask, so that it never takes the
// program for hung while it sleeps between ticks.
std::optional<DisplayEvent> XcbDisplay::AcceptMessage(const xcb_client_message_event_t& event) {
  if (!FindIfAlive(event.window) || event.type != connection_.Atoms().WmProtocols)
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
  if (!FindIfAlive(event.event)) return std::nullopt;
  if (event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB)
    return std::nullopt;
  if (event.detail == XCB_NOTIFY_DETAIL_INFERIOR || event.detail == XCB_NOTIFY_DETAIL_POINTER)
    return std::nullopt;
  return DisplayEvent::For(kind, event.event);
}

}  // namespace harbor
