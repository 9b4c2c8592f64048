/*
 * Creates, sizes and maps an anonymous memory file, keeping both mapping and descriptor until
 * destruction.
 */
#include "harbor/display/common/SharedMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "harbor/core/Exceptions.h"
#include "harbor/core/Prefault.h"

namespace harbor {

SharedMemory::SharedMemory(std::size_t bytes) : bytes_(bytes) {
  descriptor_ = memfd_create("harbor-window", MFD_CLOEXEC);
  void* mapped = MAP_FAILED;
  // A size of zero ends in the exception as well, since mmap refuses an empty mapping.
  if (descriptor_ >= 0 && ftruncate(descriptor_, off_t(bytes)) == 0)
    mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor_, 0);
  if (mapped == MAP_FAILED) {
    // Saved before close can overwrite errno. The destructor does not run after a throwing
    // constructor, so the descriptor is closed here.
    const int error = errno;
    if (descriptor_ >= 0) close(descriptor_);
    throw Exception(std::string("cannot draw a window: ") + std::strerror(error));
  }
  data_ = mapped;
  PrefaultForWriting(data_, bytes_);
}

SharedMemory::~SharedMemory() {
  munmap(data_, bytes_);
  close(descriptor_);
}

}  // namespace harbor
