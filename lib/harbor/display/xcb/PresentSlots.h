#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace harbor {

// Which part of a window's shared memory the next present may write, and
// which presents ask the server to say it has read them.
//
// The server reads a present's pixels some time after the request has gone,
// so pixels it may still read are never written. Presents take turns over
// kSlots parts of the memory; a part is written again only once the server
// has read the present kSlots before. The server handles a client's requests
// in order, so its word on one present answers for every present before it,
// and only every kSlots-th present asks for it: at a timer's pace the word
// on the last one that asked is long there when a part comes round again.
// Each word the server sends costs it a write and the program a read; each
// part costs the memory of the largest present it held (a window's first
// pictures are whole), so two parts it is.
class PresentSlots {
 public:
  static constexpr int kSlots = 2;

  // The part the next present writes, or nothing while the server may still
  // read it.
  std::optional<int> Free() const;
  // The next present has gone, from the part Free gave. Returns whether it
  // asks for the server's word.
  bool Sent();
  // The server's word for the earliest present that asked and has no word
  // yet; a word nothing asked for is ignored.
  void Read();
  // Every present so far is taken as read: the server is not waited for
  // any longer.
  void Abandon();

 private:
  std::uint64_t sent_ = 0;           // presents gone so far
  std::uint64_t read_ = 0;           // the presents before this one are read
  std::deque<std::uint64_t> asked_;  // presents that asked, oldest first
};

}  // namespace harbor
