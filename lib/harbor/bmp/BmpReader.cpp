#include "harbor/bmp/BmpReader.h"

#include <new>

#include "BmpColorTable.h"
#include "BmpHeader.h"
#include "BmpRle.h"
#include "BmpRows.h"
#include "ByteSource.h"
#include "PictureFile.h"
#include "harbor/core/Exceptions.h"

namespace harbor {
namespace {

bool IsRunLength(const BmpInfo& info) {
  return info.Compression == BmpCompression::Rle8 || info.Compression == BmpCompression::Rle4;
}

// The headers after the file header, and the masks.
BmpInfo ReadInfo(bmp::ByteSource& source, const bmp::FileHeader& file) {
  BmpInfo info = bmp::ReadInfoHeader(source, file);
  bmp::ReadMasks(source, info);
  return info;
}

// The rows begin at the file header's offset unless that points back into
// what was already read; false when the file ends before them.
bool SkipToRows(bmp::ByteSource& source, std::uint32_t offset) {
  const std::uint64_t tables_end = source.Position();
  return offset <= tables_end || source.Skip(offset - tables_end);
}

std::optional<BmpPicture> Decode(bmp::ByteSource& source) {
  const auto file_header = bmp::ReadFileHeader(source);
  if (!file_header) return std::nullopt;
  BmpPicture picture;
  picture.Info = ReadInfo(source, *file_header);
  const bmp::ColorTable colors = bmp::ReadColorTable(source, picture.Info);
  // A file that ends before its rows has none: every pixel is white.
  bmp::MemorySource no_rows({});
  bmp::ByteSource& rows = SkipToRows(source, file_header->PixelOffset) ? source : no_rows;

  if (IsRunLength(picture.Info))
    picture.Pixels = bmp::DecodeRunLength(picture.Info, colors, rows);
  else
    picture.Pixels = bmp::DecodeRows(picture.Info, colors, rows);
  picture.Palette = colors.Palette;
  return picture;
}

}  // namespace

BmpInfo ReadBmpInfo(std::span<const std::uint8_t> bytes) {
  bmp::MemorySource source(bytes);
  const auto file_header = bmp::ReadFileHeader(source);
  if (!file_header) throw EReadError();
  return ReadInfo(source, *file_header);
}

std::optional<BmpPicture> DecodeBmp(std::span<const std::uint8_t> bytes) {
  try {
    bmp::MemorySource source(bytes);
    return Decode(source);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

std::optional<BmpPicture> ReadBmpFile(const std::string& file_name) {
  try {
    bmp::PictureFile file(file_name);
    return Decode(file);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

}  // namespace harbor
