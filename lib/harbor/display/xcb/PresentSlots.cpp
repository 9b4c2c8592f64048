/*
 * Derives the slot from running counts: with two slots, presents 0 and 1 go out, then Free gives
 * nothing until the word on present 1 makes read_ 2.
 */
#include "harbor/display/xcb/PresentSlots.h"

namespace harbor {

std::optional<int> PresentSlots::Free() const {
  if (sent_ >= read_ + kSlots) return std::nullopt;
  return int(sent_ % kSlots);
}

bool PresentSlots::Sent() {
  const std::uint64_t present = sent_++;
  const bool asks = present % kSlots == kSlots - 1;
  if (asks) asked_.push_back(present);
  return asks;
}

void PresentSlots::Read() {
  if (asked_.empty()) return;
  read_ = asked_.front() + 1;
  asked_.pop_front();
}

void PresentSlots::Abandon() {
  read_ = sent_;
  asked_.clear();
}

}  // namespace harbor
