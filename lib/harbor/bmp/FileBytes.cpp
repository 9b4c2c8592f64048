#include "FileBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>

#include "SystemText.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/PictureSize.h"

namespace harbor::bmp {
namespace {

static_assert(kMaxFileBytes > std::size_t(kMaxPicturePixels) * 4,
              "the read bound must leave room for the largest picture's rows");

constexpr std::size_t kChunk = std::size_t(1) << 16;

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

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  // Closing also gives up the lease.
  ~Descriptor() { ::close(fd_); }
  int Get() const { return fd_; }

 private:
  int fd_;
};

int OpenForReading(const std::string& file_name) {
  // Not blocking lets a named pipe without a writer open at once instead of
  // hanging the program; reads block again below.
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) ThrowOpenError(file_name, errno);
  return fd;
}

// Returns the size the file reports, a hint for how much to read.
std::size_t CheckReadable(const Descriptor& file, const std::string& file_name) {
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) ThrowOpenError(file_name, errno);
  // Linux opens a folder for reading; only reading it would fail.
  if (S_ISDIR(status.st_mode)) ThrowOpenError(file_name, EISDIR);
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) ThrowOpenError(file_name, errno);
  return status.st_size > 0 ? std::size_t(status.st_size) : 0;
}

void TakeReadLease(const Descriptor& file, const std::string& file_name) {
  // A writer opening the file while we hold the lease would have the kernel
  // signal us, and the default action of SIGIO ends the program. SIGURG is
  // ignored by default, and once the lease is ours no one is signalled at
  // all: the writer just waits until the file is closed.
  if (::fcntl(file.Get(), F_SETSIG, SIGURG) != 0) ThrowOpenError(file_name, errno);
  if (::fcntl(file.Get(), F_SETLEASE, F_RDLCK) != 0) {
    const int error = errno;
    if (error == EAGAIN) ThrowOpenError(file_name, ETXTBSY);
    if (error == EACCES || error == EPERM || error == EINVAL) return;
    ThrowOpenError(file_name, error);
  }
  if (::fcntl(file.Get(), F_SETOWN, 0) != 0) ThrowOpenError(file_name, errno);
}

// One byte more than the hint lets the end be seen without growing; pipes
// and files that grew meanwhile grow the buffer by half each time.
std::vector<std::uint8_t> ReadAll(const Descriptor& file, std::size_t size_hint) {
  std::vector<std::uint8_t> bytes(std::min(kMaxFileBytes, size_hint + 1));
  std::size_t filled = 0;
  while (filled < kMaxFileBytes) {
    if (filled == bytes.size()) bytes.resize(std::min(kMaxFileBytes, filled + kChunk + filled / 2));
    const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw EReadError();
    if (got == 0) break;
    filled += std::size_t(got);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::string& file_name) {
  const Descriptor file(OpenForReading(file_name));
  const std::size_t size_hint = CheckReadable(file, file_name);
  TakeReadLease(file, file_name);
  try {
    return ReadAll(file, size_hint);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

}  // namespace harbor::bmp
