/*
 * Asks the kernel to map the whole pages inside a block, writable, in one call.
 */
#include "harbor/core/Prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace harbor {

namespace {

constexpr std::size_t kWorthIt = 64 * 1024;

}  // namespace

void PrefaultForWriting(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (bytes < kWorthIt) return;
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  // Rounds the start up and the end down, so the range stays inside the block: with 4096-byte
  // pages, 5000 to 100000 becomes 8192 to 98304.
  const auto begin = (std::uintptr_t(data) + page - 1) & ~(page - 1);
  const auto end = (std::uintptr_t(data) + bytes) & ~(page - 1);
  if (end > begin) (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace harbor
