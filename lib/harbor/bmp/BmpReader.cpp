#include "harbor/bmp/BmpReader.h"

#include <new>

#include "BmpColorTable.h"
#include "BmpHeader.h"
#include "BmpRle.h"
#include "BmpRows.h"
#include "ByteReader.h"
#include "harbor/core/Exceptions.h"

namespace harbor {
namespace {

BmpInfo ReadHeaders(bmp::ByteReader& reader, bmp::FileHeader& file_header) {
  file_header = bmp::ReadFileHeader(reader);
  BmpInfo info = bmp::ReadInfoHeader(reader);
  bmp::ReadMasks(reader, info);
  return info;
}

// Where the rows begin: at the file header's offset unless that points back
// into what was already read.
std::span<const std::uint8_t> PixelData(std::span<const std::uint8_t> bytes, std::size_t tables_end,
                                        std::uint32_t offset) {
  const std::size_t start = offset >= tables_end ? std::size_t(offset) : tables_end;
  if (start >= bytes.size()) return {};
  return bytes.subspan(start);
}

BmpPicture Decode(std::span<const std::uint8_t> bytes) {
  bmp::ByteReader reader(bytes);
  bmp::FileHeader file_header;
  BmpPicture picture;
  picture.Info = ReadHeaders(reader, file_header);
  const bmp::ColorTable colors = bmp::ReadColorTable(reader, picture.Info);
  const auto data = PixelData(bytes, reader.Position(), file_header.PixelOffset);

  const BmpCompression compression = picture.Info.Compression;
  if (compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4)
    picture.Pixels = bmp::DecodeRunLength(picture.Info, colors, data);
  else
    picture.Pixels = bmp::DecodeRows(picture.Info, colors, data);
  picture.Palette = colors.Palette;
  return picture;
}

}  // namespace

BmpInfo ReadBmpInfo(std::span<const std::uint8_t> bytes) {
  bmp::ByteReader reader(bytes);
  bmp::FileHeader file_header;
  return ReadHeaders(reader, file_header);
}

BmpPicture DecodeBmp(std::span<const std::uint8_t> bytes) {
  try {
    return Decode(bytes);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  }
}

}  // namespace harbor
