// libFuzzer target: any bytes given to the BMP reader either make a picture
// or raise one of the reader's own exceptions; nothing else may happen.

#include <cstddef>
#include <cstdint>
#include <span>

#include "harbor/bmp/BmpReader.h"
#include "harbor/bmp/LoadPicture.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"

namespace {

// Larger pictures are legal and only cost time: a few bytes can ask for a
// gigabyte of white. The size guard has its own tests.
constexpr std::int64_t kMaxFuzzPixels = std::int64_t(1) << 22;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (!WorthDecoding(bytes)) return 0;
  harbor::TBitmap picture;
  try {
    harbor::LoadFromBytes(picture, bytes);
  } catch (const harbor::EReadError&) {
    return 0;
  } catch (const harbor::EInvalidGraphic&) {
    return 0;
  } catch (const harbor::EOutOfMemory&) {
    return 0;
  }
  CheckPicture(picture);
  return 0;
}
