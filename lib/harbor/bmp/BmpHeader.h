#pragma once

#include <cstdint>
#include <optional>

#include "ByteSource.h"
#include "harbor/bmp/BmpReader.h"

namespace harbor::bmp {

struct FileHeader {
  std::uint32_t PixelOffset = 0;  // from the start of the file
};

// Each stage reads its part of the file from where the last one stopped.
// Nothing when the file is empty.
std::optional<FileHeader> ReadFileHeader(ByteSource& source);
// Leaves Masks for ReadMasks; checks that a picture can be made of the rest.
// The colour table's length is the header's, or as much of it as lies
// before the rows where the header only implies it (BmpReader.h).
BmpInfo ReadInfoHeader(ByteSource& source, const FileHeader& file);
// Sets info.Masks: from the header, from the 12 bytes after it, or the
// defaults of the bit depth.
void ReadMasks(ByteSource& source, BmpInfo& info);

}  // namespace harbor::bmp
