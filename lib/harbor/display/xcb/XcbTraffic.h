#pragma once

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "harbor/display/common/ConnectionWait.h"
#include "harbor/display/xcb/PresentParts.h"
#include "harbor/display/xcb/XcbConnection.h"

namespace harbor {

using XcbEventPtr = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// What the X server sends, read where the display needs it: events and
// errors wait in order for the loop, while MIT-SHM's completion events go
// straight to the shared memory of the present they answer, which may be
// waiting for them in the middle of another present.
class XcbTraffic {
 public:
  explicit XcbTraffic(XcbConnection& connection);

  // The completion events for segment go to parts until it is forgotten.
  void WatchSegment(xcb_shm_seg_t segment, PresentParts& parts) { segments_[segment] = &parts; }
  void ForgetSegment(xcb_shm_seg_t segment) { segments_.erase(segment); }

  // The next event or error already read, without reading the connection:
  // it is read only once a wait has said there is something, so that an
  // idle tick costs no failed read.
  std::optional<XcbEventPtr> NextRead();

  // Sleeps as ConnectionWait::Wait does, and reads what came: at the end
  // of a sleep through the traffic, all of it, and then says Deadline.
  ConnectionWait::Outcome Wait(const WaitFor& wait, ConnectionWait::Coming coming);

  // Reads the server's traffic until done holds, for at most until
  // give_up. Whether done holds.
  bool ReadUntil(const std::function<bool()>& done, TimePoint give_up);

  void Flush();

 private:
  bool ReadOne();
  bool TakeCompletion(const xcb_generic_event_t& event);

  XcbConnection& connection_;
  ConnectionWait wait_;
  std::uint8_t completion_event_ = 0;
  std::map<xcb_shm_seg_t, PresentParts*> segments_;
  std::deque<XcbEventPtr> read_;
};

}  // namespace harbor
