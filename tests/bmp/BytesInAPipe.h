#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace harbor::testing {

// Bytes waiting in a pipe whose writing end is closed, with a name that
// opens the pipe: a file that can be read once, in order, and doesn't tell
// its size. What a reader leaves in it can be read back afterwards. The bytes
// must fit in the pipe's buffer (64 KiB), since nothing reads while they are
// written.
class BytesInAPipe {
 public:
  explicit BytesInAPipe(std::span<const std::uint8_t> bytes) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    read_end_ = ends[0];
    const ssize_t written = ::write(ends[1], bytes.data(), bytes.size());
    ::close(ends[1]);
    if (written != ssize_t(bytes.size())) throw std::runtime_error("the bytes don't fit in a pipe");
  }
  BytesInAPipe(const BytesInAPipe&) = delete;
  BytesInAPipe& operator=(const BytesInAPipe&) = delete;
  ~BytesInAPipe() { ::close(read_end_); }

  std::string Path() const { return "/proc/self/fd/" + std::to_string(read_end_); }

  std::vector<std::uint8_t> Left() {
    std::vector<std::uint8_t> left;
    std::uint8_t chunk[4096];
    for (ssize_t got; (got = ::read(read_end_, chunk, sizeof chunk)) > 0;) left.insert(left.end(), chunk, chunk + got);
    return left;
  }

 private:
  int read_end_ = -1;
};

}  // namespace harbor::testing
