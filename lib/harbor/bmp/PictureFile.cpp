#include "PictureFile.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "SystemText.h"
#include "harbor/core/Exceptions.h"
#include "harbor/core/SessionEnd.h"

namespace harbor::bmp {
namespace {

// What passing over data that can't be seeked over reads at a time.
constexpr std::size_t kSkipChunk = std::size_t(1) << 16;

std::string FullPath(const std::string& file_name) {
  try {
    return std::filesystem::absolute(file_name).lexically_normal().string();
  } catch (const std::filesystem::filesystem_error&) {
    return file_name;  // the current folder is gone: the name is all we have
  }
}

[[noreturn]] void ThrowOpenError(const std::string& file_name, int error) {
  throw EFOpenError("Cannot open file \"" + FullPath(file_name) + "\". " + SystemErrorText(error));
}

// Opened without waiting, so that a named pipe without a writer does not
// hold up the program where nothing could end the wait: the wait for its
// writer is the first read's (ReadUpTo). A regular file that another
// program holds a write lease on cannot be opened so, and is opened as
// usual, waiting for the lease to be given up.
int OpenForReading(const std::string& file_name) {
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
  int fd;
  do {
    fd = ::open(file_name.c_str(), kFlags | O_NONBLOCK);
    if (fd < 0 && errno == EWOULDBLOCK) fd = ::open(file_name.c_str(), kFlags);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowOpenError(file_name, errno);
  return fd;
}

// A pipe of the pipe file system (a program's own pipe, opened through
// /proc) has had its writer from the start; a named one has none until
// one opens it.
bool IsNamedPipe(int fd, const struct stat& status) {
  struct statfs system {};
  return S_ISFIFO(status.st_mode) && ::fstatfs(fd, &system) == 0 && system.f_type != PIPEFS_MAGIC;
}

struct stat CheckReadable(int fd, const std::string& file_name) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) ThrowOpenError(file_name, errno);
  // Linux opens a folder for reading; only reading it would fail.
  if (S_ISDIR(status.st_mode)) ThrowOpenError(file_name, EISDIR);
  return status;
}

void TakeReadLease(int fd, const std::string& file_name) {
  // A writer opening the file while we hold the lease would have the kernel
  // signal us, and the default action of SIGIO ends the program. SIGURG is
  // ignored by default, and once the lease is ours no one is signalled at
  // all: the writer just waits until the file is closed.
  if (::fcntl(fd, F_SETSIG, SIGURG) != 0) ThrowOpenError(file_name, errno);
  if (::fcntl(fd, F_SETLEASE, F_RDLCK) != 0) {
    const int error = errno;
    if (error == EAGAIN) ThrowOpenError(file_name, ETXTBSY);
    if (error == EACCES || error == EPERM || error == EINVAL) return;
    ThrowOpenError(file_name, error);
  }
  if (::fcntl(fd, F_SETOWN, 0) != 0) ThrowOpenError(file_name, errno);
}

}  // namespace

PictureFile::PictureFile(const std::string& file_name) : fd_(OpenForReading(file_name)) {
  try {
    const struct stat status = CheckReadable(fd_, file_name);
    regular_ = S_ISREG(status.st_mode);
    awaiting_writer_ = IsNamedPipe(fd_, status);
    // A file's data is always there to read: only pipes and devices wait.
    if (regular_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    size_ = status.st_size > 0 ? std::uint64_t(status.st_size) : 0;
    TakeReadLease(fd_, file_name);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

PictureFile::~PictureFile() {
  ::close(fd_);
}

// A pipe or device is read without waiting, and waited on where it has
// nothing yet, so that the program's end can cut the wait short
// (WaitUntilReadable). A named pipe reads as ended until its writer comes:
// its first end is the wait for its writer.
std::size_t PictureFile::ReadUpTo(std::uint8_t* into, std::size_t count) {
  std::size_t filled = 0;
  while (filled < count) {
    const ssize_t got = ::read(fd_, into + filled, count - filled);
    if (got < 0 && errno == EINTR) continue;
    const bool nothing_yet = (got < 0 && errno == EAGAIN) || (got == 0 && awaiting_writer_);
    if (nothing_yet) {
      if (!WaitUntilReadable(fd_)) throw EReadError();
      awaiting_writer_ = false;
      continue;
    }
    if (got < 0) throw EReadError();
    if (got == 0) break;
    awaiting_writer_ = false;
    filled += std::size_t(got);
  }
  position_ += filled;
  return filled;
}

std::span<const std::uint8_t> PictureFile::Next(std::size_t count) {
  if (count > capacity_) {
    // Not zeroed: every byte handed out is read into it first.
    buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(count);
    capacity_ = count;
  }
  return {buffer_.get(), ReadUpTo(buffer_.get(), count)};
}

bool PictureFile::Skip(std::uint64_t count) {
  if (!regular_) return SkipByReading(count);
  const std::uint64_t left = size_ - std::min(size_, position_);
  const std::uint64_t passed = std::min(count, left);
  if (::lseek(fd_, off_t(passed), SEEK_CUR) < 0) throw EReadError();
  position_ += passed;
  return passed == count;
}

bool PictureFile::SkipByReading(std::uint64_t count) {
  const std::size_t chunk_size = std::size_t(std::min<std::uint64_t>(count, kSkipChunk));
  const auto chunk = std::make_unique_for_overwrite<std::uint8_t[]>(chunk_size);
  while (count > 0) {
    const std::size_t want = std::size_t(std::min<std::uint64_t>(count, chunk_size));
    const std::size_t got = ReadUpTo(chunk.get(), want);
    if (got < want) return false;
    count -= got;
  }
  return true;
}

}  // namespace harbor::bmp
