// libFuzzer target: any bytes given to the BMP reader either make a picture
// or raise one of the reader's own exceptions; nothing else may happen. The
// same bytes read from a regular file (seeked over, its size known) and from
// a pipe (read once, in order) must give exactly what they give from memory.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "harbor/bmp/BmpReader.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"

namespace {

// Larger pictures are legal and only cost time: a few bytes can ask for a
// gigabyte of white. The size guard has its own tests.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t(1) << 22;
// What a pipe holds without a reader.
constexpr std::size_t kPipeBuffer = 1 << 16;

bool WorthDecoding(std::span<const std::uint8_t> bytes) {
  try {
    const harbor::BmpInfo info = harbor::ReadBmpInfo(bytes);
    return std::int64_t(info.Width) * info.Height <= kMaxFuzzPixels;
  } catch (const harbor::Exception&) {
    return true;  // the load below must report the same fault
  }
}

// What every picture the reader makes must satisfy.
void CheckPicture(const harbor::TBitmap& picture) {
  const auto pixels = picture.PixelData();
  if (pixels.size() != std::size_t(picture.Width()) * std::size_t(picture.Height())) __builtin_trap();
  for (const harbor::Pixel pixel : pixels)
    if ((pixel >> 24) != 0) __builtin_trap();
  if (picture.Palette() && picture.Palette()->Entries.size() > 256) __builtin_trap();
}

// What a load gave: the reader's failure (each class has its own message),
// or the picture.
struct Outcome {
  std::string failure;
  int width = 0;
  int height = 0;
  std::vector<harbor::Pixel> pixels;
  std::vector<harbor::TColor> palette;
  bool operator==(const Outcome&) const = default;
};

template <typename Load>
Outcome Run(Load load) {
  harbor::TBitmap picture;
  Outcome outcome;
  try {
    load(picture);
  } catch (const harbor::EReadError& e) {
    outcome.failure = e.Message();
  } catch (const harbor::EInvalidGraphic& e) {
    outcome.failure = e.Message();
  } catch (const harbor::EOutOfMemory& e) {
    outcome.failure = e.Message();
  }
  if (!outcome.failure.empty()) return outcome;
  CheckPicture(picture);
  outcome.width = picture.Width();
  outcome.height = picture.Height();
  outcome.pixels.assign(picture.PixelData().begin(), picture.PixelData().end());
  if (picture.Palette()) outcome.palette = picture.Palette()->Entries;
  return outcome;
}

// In memory where the system has a memory file system: writing a file on
// disk for every input would halve the inputs tried again.
Outcome FromRegularFile(std::span<const std::uint8_t> bytes) {
  std::string name = "/dev/shm/fuzz_bmp-XXXXXX";
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    name = "/tmp/fuzz_bmp-XXXXXX";
    fd = ::mkstemp(name.data());
  }
  if (fd < 0) __builtin_trap();
  const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  // Closed before loading: a file open for writing is refused.
  ::close(fd);
  if (!written) __builtin_trap();
  Outcome outcome = Run([&](harbor::TBitmap& picture) { harbor::LoadFromFile(picture, name); });
  ::unlink(name.c_str());
  return outcome;
}

Outcome FromPipe(std::span<const std::uint8_t> bytes) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) __builtin_trap();
  const bool written = ::write(ends[1], bytes.data(), bytes.size()) == ssize_t(bytes.size());
  ::close(ends[1]);
  if (!written) __builtin_trap();
  const std::string name = "/proc/self/fd/" + std::to_string(ends[0]);
  Outcome outcome = Run([&](harbor::TBitmap& picture) { harbor::LoadFromFile(picture, name); });
  ::close(ends[0]);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (!WorthDecoding(bytes)) return 0;
  const Outcome from_memory =
      Run([&](harbor::TBitmap& picture) { harbor::LoadFromBytes(picture, bytes); });
  if (FromRegularFile(bytes) != from_memory) __builtin_trap();
  if (size <= kPipeBuffer && FromPipe(bytes) != from_memory) __builtin_trap();
  return 0;
}
