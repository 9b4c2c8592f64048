#include "harbor/display/xcb/XcbTraffic.h"

namespace harbor {

XcbTraffic::XcbTraffic(XcbConnection& connection)
    : connection_(connection), wait_(xcb_get_file_descriptor(connection.Get())) {
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_.Get(), &xcb_shm_id);
  if (shm && shm->present) completion_event_ = std::uint8_t(shm->first_event + XCB_SHM_COMPLETION);
}

bool XcbTraffic::TakeCompletion(const xcb_generic_event_t& event) {
  if (!completion_event_ || (event.response_type & 0x7F) != completion_event_) return false;
  const auto& done = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
  // A completion for memory already given up answers nothing now.
  if (const auto found = segments_.find(done.shmseg); found != segments_.end())
    found->second->Read();
  return true;
}

// Reads what has come, if anything: every completion is taken as it comes,
// everything else is kept for the loop.
bool XcbTraffic::ReadOne() {
  xcb_generic_event_t* raw = xcb_poll_for_event(connection_.Get());
  if (!raw) return false;
  XcbEventPtr event(raw, &std::free);
  if (!TakeCompletion(*event)) read_.push_back(std::move(event));
  return true;
}

std::optional<XcbEventPtr> XcbTraffic::NextRead() {
  if (read_.empty()) {
    xcb_generic_event_t* raw = xcb_poll_for_queued_event(connection_.Get());
    if (!raw) return std::nullopt;
    XcbEventPtr event(raw, &std::free);
    if (TakeCompletion(*event)) return NextRead();
    return event;
  }
  XcbEventPtr event = std::move(read_.front());
  read_.pop_front();
  return event;
}

// What came during a sleep through the traffic is read as it ends, so that
// MIT-SHM's completion events have freed their memory before the timers
// present: xcb reads all there is, and keeps what it does not hand out.
ConnectionWait::Outcome XcbTraffic::Wait(const WaitFor& wait, ConnectionWait::Coming coming) {
  xcb_flush(connection_.Get());
  const auto outcome = wait_.Wait(wait, coming);
  if (outcome != ConnectionWait::Outcome::SleptThrough) {
    if (outcome == ConnectionWait::Outcome::Readable) ReadOne();
    return outcome;
  }
  while (ReadOne()) {
  }
  return ConnectionWait::Outcome::Deadline;
}

// A stream of unrelated events ends no wait early, and neither does a
// signal: it stays for the loop's next wait.
bool XcbTraffic::ReadUntil(const std::function<bool()>& done, TimePoint give_up) {
  while (!done() && !connection_.Lost()) {
    if (ReadOne()) continue;
    if (wait_.WaitForServer(give_up) != ConnectionWait::Outcome::Readable) return done();
  }
  return done();
}

void XcbTraffic::Flush() { xcb_flush(connection_.Get()); }

}  // namespace harbor
