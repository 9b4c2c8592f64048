#pragma once

#include <cstddef>

namespace harbor {

// A block of memory that a display server maps too: the pixels of a window,
// handed to it as a descriptor. It is an anonymous memory file, so nothing
// of it outlives the program, whichever way the program ends; its pages are
// mapped ahead, as a window's first present writes it whole.
class SharedMemory {
 public:
  // Throws Exception "cannot draw a window: <the system's reason>".
  explicit SharedMemory(std::size_t bytes);
  ~SharedMemory();
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;

  void* Data() const { return data_; }
  std::size_t Bytes() const { return bytes_; }
  // The memory's descriptor, for the server to map; it stays ours.
  int Descriptor() const { return descriptor_; }

 private:
  std::size_t bytes_;
  int descriptor_ = -1;
  void* data_ = nullptr;
};

}  // namespace harbor
