/*
 * Tracks room by counting presents: Place only looks, Sent books the same bytes, and Read or
 * Abandon raises read_ to free a part.
 */
#include "harbor/display/xcb/PresentParts.h"

namespace harbor {

// The first present finds the last part full, and so starts the first.
PresentParts::PresentParts(std::size_t part_bytes) : part_bytes_(part_bytes), used_(part_bytes) {}

std::optional<std::size_t> PresentParts::Place(std::size_t bytes) const {
  if (FitsThisPart(bytes)) return part_bytes_ * std::size_t(part_) + used_;
  const int next = NextPart();
  // With parts of 100 bytes and presents of 60, the third needs part 0 again; its end is 1, so it
  // waits until Read lifts read_ to 1.
  if (ends_[std::size_t(next)] > read_) return std::nullopt;
  return part_bytes_ * std::size_t(next);
}

bool PresentParts::Sent(std::size_t bytes) {
  const bool starts_part = !FitsThisPart(bytes);
  if (starts_part) {
    part_ = NextPart();
    used_ = 0;
    asked_.push_back(sent_);
  }
  used_ += bytes;
  ends_[std::size_t(part_)] = ++sent_;
  return starts_part;
}

void PresentParts::Read() {
  if (asked_.empty()) return;
  read_ = asked_.front() + 1;
  asked_.pop_front();
}

void PresentParts::Abandon() {
  read_ = sent_;
  asked_.clear();
}

}  // namespace harbor
