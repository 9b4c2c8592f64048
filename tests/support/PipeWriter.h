#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <thread>
#include <vector>

namespace harbor::testing {

// A named pipe and a writer that puts bytes into it, as `cat picture >
// pipe` does. The bytes must fit in the pipe's buffer (64 KiB), so that
// writing them never waits for the reader.
//
// A writer that comes late opens the pipe only once a reader has opened it
// (or is waiting in open), from a thread of its own, writes and closes; it
// gives up after a few seconds without a reader, or when the writer goes.
// A writer there first holds the pipe open for reading and writing from the
// start, as `exec 3<>pipe` does, with the bytes in it, until it goes.
class PipeWriter {
 public:
  enum class Comes { Late, First };

  PipeWriter(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, Comes comes)
      : path_(path), bytes_(bytes.begin(), bytes.end()) {
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    if (comes == Comes::Late) {
      thread_ = std::thread([this] { WriteOnceAReaderComes(); });
      return;
    }
    held_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (held_ < 0) throw std::runtime_error("cannot open the pipe");
    wrote_ = ::write(held_, bytes_.data(), bytes_.size()) == ssize_t(bytes_.size());
  }
  PipeWriter(const PipeWriter&) = delete;
  PipeWriter& operator=(const PipeWriter&) = delete;
  ~PipeWriter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (held_ >= 0) ::close(held_);
  }

  // Whether every byte went into the pipe.
  bool Wrote() const { return wrote_; }

 private:
  void WriteOnceAReaderComes() {
    // A reader gone before the bytes are in makes the write fail, not end
    // the test with SIGPIPE.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!stop_ && std::chrono::steady_clock::now() < give_up) {
      // Without a reader, opening for writing alone fails at once (ENXIO).
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        wrote_ = ::write(fd, bytes_.data(), bytes_.size()) == ssize_t(bytes_.size());
        ::close(fd);
        return;
      }
      if (errno != ENXIO) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::filesystem::path path_;
  std::vector<std::uint8_t> bytes_;
  std::thread thread_;
  std::atomic<bool> stop_ = false;
  std::atomic<bool> wrote_ = false;
  int held_ = -1;
};

}  // namespace harbor::testing
