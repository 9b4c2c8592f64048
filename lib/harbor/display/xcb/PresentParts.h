#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace harbor {

// Where in a window's shared memory the next present may write, and which
// presents ask the server to say it has read them.
//
// The server reads a present's pixels some time after the request has gone,
// so pixels it may still read are never written. The memory is kParts
// parts, each of a window's pixels. Presents fill a part one after another
// and go on to the next part when the rest of this one is too small; a part
// is written again only once the server has read every present it held.
// The server handles a client's requests in order, so its word on one
// present answers for every present before it, and only the first present
// of each part asks for it: by the time the presents have filled the part
// after it and come round, that word is long there. A moving picture's
// step is a small part of its window, so most presents ask nothing, and
// each word the server sends costs it a write and the program a read.
class PresentParts {
 public:
  static constexpr int kParts = 2;

  explicit PresentParts(std::size_t part_bytes = 0);

  // The room of one part: a whole window of pixels.
  std::size_t PartBytes() const { return part_bytes_; }
  // The whole memory the parts take.
  std::size_t Bytes() const { return part_bytes_ * kParts; }
  // Where the next present, of bytes (at most a part), is written; or
  // nothing while the server may still read the part it goes to.
  std::optional<std::size_t> Place(std::size_t bytes) const;
  // The next present, of bytes, has gone from where Place said. Returns
  // whether it asks for the server's word.
  bool Sent(std::size_t bytes);
  // The server's word for the earliest present that asked and has no word
  // yet; a word nothing asked for is ignored.
  void Read();
  // Every present so far is taken as read: the server is not waited for
  // any longer.
  void Abandon();

 private:
  bool FitsThisPart(std::size_t bytes) const { return used_ + bytes <= part_bytes_; }
  int NextPart() const { return (part_ + 1) % kParts; }

  std::size_t part_bytes_;
  int part_ = kParts - 1;                     // the part presents fill now
  std::size_t used_;                          // how much of it they have
  std::array<std::uint64_t, kParts> ends_{};  // each part's presents are before this
  std::uint64_t sent_ = 0;                    // presents gone so far
  std::uint64_t read_ = 0;                    // the presents before this one are read
  std::deque<std::uint64_t> asked_;           // presents that asked, oldest first
};

}  // namespace harbor
