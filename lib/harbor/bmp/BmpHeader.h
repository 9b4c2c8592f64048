#pragma once

#include <cstdint>

#include "ByteReader.h"
#include "harbor/bmp/BmpReader.h"

namespace harbor::bmp {

struct FileHeader {
  std::uint32_t PixelOffset = 0;  // from the start of the file
};

// Each stage reads its part of the file from where the last one stopped.
FileHeader ReadFileHeader(ByteReader& reader);
// Leaves Masks for ReadMasks; checks that a picture can be made of the rest.
BmpInfo ReadInfoHeader(ByteReader& reader);
// Sets info.Masks: from the header, from the 12 bytes after it, or the
// defaults of the bit depth.
void ReadMasks(ByteReader& reader, BmpInfo& info);

}  // namespace harbor::bmp
