#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ByteSource.h"

namespace harbor::bmp {

// A picture file, named as given (relative names against the current
// folder), read only as far as the reader asks: the headers and tables from
// its first bytes, then the pixel data a piece at a time, and nothing after
// it. So a file that is no picture costs its first bytes, data after the
// picture is never read, and the file's bytes held at once are one piece's.
//
// A named pipe is read as any program reads one, once a writer has it open
// too. That wait, and any wait of a pipe or device for its data, ends with
// SessionEnding where the program's end cuts it short (SessionEnd.h).
//
// While it is open the file holds a read lease, so a file that another
// program has open for writing is refused instead of being read
// half-written, and a writer arriving meanwhile waits until we are done.
// Where the system grants no lease (another user's file without the lease
// capability, a file system without leases, a pipe or device) the file is
// read without one.
//
// Opening raises EFOpenError "Cannot open file "<full path>". <system text>"
// when the file can't be opened, is a folder (the text of EISDIR), or is open
// for writing elsewhere (the text of ETXTBSY, the system's own word for a
// file that can't be used while it is being written). Reading raises
// EReadError when the system fails part way.
class PictureFile final : public ByteSource {
 public:
  explicit PictureFile(const std::string& file_name);
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;
  // Closing also gives up the lease.
  ~PictureFile() override;

  std::span<const std::uint8_t> Next(std::size_t count) override;
  bool Skip(std::uint64_t count) override;
  std::uint64_t Position() const override { return position_; }

 private:
  // Reads until count bytes are in or the file ends; returns how many.
  std::size_t ReadUpTo(std::uint8_t* into, std::size_t count);
  bool SkipByReading(std::uint64_t count);

  int fd_ = -1;
  // Only a regular file can be seeked over and tells its size up front.
  bool regular_ = false;
  // A named pipe whose writer has not come yet.
  bool awaiting_writer_ = false;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  // As large as the most Next was asked for at once: a piece, or a row.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t capacity_ = 0;
};

}  // namespace harbor::bmp
