#include "BmpHeader.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "ByteReader.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/PictureSize.h"

namespace harbor::bmp {
namespace {

constexpr std::uint16_t kFileMagic = 0x4D42;  // "BM" read little-endian
constexpr std::uint32_t kMaxColorCount = 256;

// The fields every header kind gives, before they are checked.
struct RawHeader {
  BmpHeaderKind Kind = BmpHeaderKind::Info;
  std::uint32_t Size = 0;
  std::int64_t Width = 0;
  std::int64_t Height = 0;
  std::uint16_t Planes = 0;
  std::uint16_t BitsPerPixel = 0;
  std::uint32_t Compression = 0;
  std::uint32_t ColorsUsed = 0;
  std::optional<BmpMasks> HeaderMasks;
};

constexpr std::uint32_t kCoreSize = 12;
constexpr std::uint32_t kInfoSize = 40;
constexpr std::uint32_t kOs2Size = 64;
// The three masks follow the 40 bytes every info header begins with.
constexpr std::uint32_t kSizeWithMasks = kInfoSize + 12;
constexpr std::size_t kSizeField = 4;

std::optional<BmpHeaderKind> KindOfSize(std::uint32_t size) {
  if (size == kCoreSize) return BmpHeaderKind::Core;
  if (size == kOs2Size) return BmpHeaderKind::Os2;
  if (size >= kInfoSize) return BmpHeaderKind::Info;
  return std::nullopt;
}

RawHeader ReadCoreFields(ByteReader& reader) {
  RawHeader raw;
  raw.Kind = BmpHeaderKind::Core;
  raw.Size = kCoreSize;
  raw.Width = reader.U16();
  raw.Height = reader.U16();
  raw.Planes = reader.U16();
  raw.BitsPerPixel = reader.U16();
  return raw;
}

// The 40 bytes that info headers of every size and the OS/2 2.x header
// share; then the masks, where the header is long enough to hold them. The
// OS/2 header's 24 bytes past the shared ones hold nothing a picture needs:
// the resolution's unit, a reserved field, the row order (bottom-up is the
// only one defined), the halftoning a device may use to show the picture and
// its two parameters, the colour encoding (RGB, the only one defined, which
// the colour table has), and a value for the writer's own use.
// The header's bytes after its size field that hold fields we read; the
// rest of a longer header is passed over.
std::size_t FieldBytes(BmpHeaderKind kind, std::uint32_t size) {
  if (kind == BmpHeaderKind::Core) return kCoreSize - kSizeField;
  if (kind == BmpHeaderKind::Info && size >= kSizeWithMasks) return kSizeWithMasks - kSizeField;
  return kInfoSize - kSizeField;
}

RawHeader ReadInfoFields(ByteReader& reader, BmpHeaderKind kind, std::uint32_t size) {
  RawHeader raw;
  raw.Kind = kind;
  raw.Size = size;
  raw.Width = reader.I32();
  raw.Height = reader.I32();
  raw.Planes = reader.U16();
  raw.BitsPerPixel = reader.U16();
  raw.Compression = reader.U32();
  reader.Skip(12);  // image size and resolution: not needed to read pixels
  raw.ColorsUsed = reader.U32();
  reader.Skip(4);  // important colours
  if (kind == BmpHeaderKind::Info && size >= kSizeWithMasks) {
    BmpMasks masks;
    masks.Red = reader.U32();
    masks.Green = reader.U32();
    masks.Blue = reader.U32();
    raw.HeaderMasks = masks;
  }
  return raw;
}

bool IsKnownDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// OS/2 2.x shares the first three values with Windows; its 3 (Huffman 1D)
// and 4 (RLE24) are compressions we don't read, and it has no bit fields.
bool CompressionFitsDepth(BmpHeaderKind kind, std::uint32_t compression, int bits) {
  if (kind == BmpHeaderKind::Os2 && compression > std::uint32_t(BmpCompression::Rle4)) return false;
  switch (compression) {
    case std::uint32_t(BmpCompression::Rgb):
      return true;
    case std::uint32_t(BmpCompression::Rle8):
      return bits == 8;
    case std::uint32_t(BmpCompression::Rle4):
      return bits == 4;
    case std::uint32_t(BmpCompression::BitFields):
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

bool IsRunLength(BmpCompression compression) {
  return compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4;
}

bool TableLengthImplied(const RawHeader& raw) {
  return raw.BitsPerPixel <= 8 && (raw.Kind == BmpHeaderKind::Core || raw.ColorsUsed == 0);
}

std::uint32_t TableEntries(const RawHeader& raw) {
  if (TableLengthImplied(raw)) return 1u << raw.BitsPerPixel;
  return raw.Kind == BmpHeaderKind::Core ? 0 : raw.ColorsUsed;
}

// Writers that store only the entries a picture uses say so, where the
// header has no count (or gives 0), only by where the rows begin: an
// offset inside the implied table, past its first entry, ends the table
// with the last whole entry before the rows. An offset before the table
// says nothing of it (0 is common), and the table is read whole.
std::uint32_t EntriesBeforeRows(const RawHeader& raw, std::uint64_t table_start,
                                std::uint32_t pixel_offset) {
  const std::uint32_t implied = TableEntries(raw);
  if (!TableLengthImplied(raw) || pixel_offset <= table_start) return implied;
  const std::uint64_t entry_size = raw.Kind == BmpHeaderKind::Core ? 3 : 4;
  const std::uint64_t room = (pixel_offset - table_start) / entry_size;
  return room == 0 ? implied : std::uint32_t(std::min<std::uint64_t>(room, implied));
}

BmpInfo CheckHeader(const RawHeader& raw, std::uint32_t table_entries) {
  if (raw.Planes != 1 || !IsKnownDepth(raw.BitsPerPixel) ||
      !CompressionFitsDepth(raw.Kind, raw.Compression, raw.BitsPerPixel))
    throw EInvalidGraphic();
  const auto compression = BmpCompression(raw.Compression);
  const bool top_down = raw.Height < 0;
  if (raw.Width <= 0 || raw.Height == 0 || (top_down && IsRunLength(compression)) ||
      raw.ColorsUsed > kMaxColorCount)
    throw EInvalidGraphic();
  const std::int64_t rows = top_down ? -raw.Height : raw.Height;
  CheckPictureSize(raw.Width, rows);

  BmpInfo info;
  info.Header = raw.Kind;
  info.HeaderSize = raw.Size;
  info.Width = int(raw.Width);
  info.Height = int(rows);
  info.BitsPerPixel = raw.BitsPerPixel;
  info.Compression = compression;
  info.RowOrder = top_down ? BmpRowOrder::TopDown : BmpRowOrder::BottomUp;
  info.ColorCount = table_entries;
  if (raw.HeaderMasks) info.Masks = *raw.HeaderMasks;
  return info;
}

BmpMasks DefaultMasks(int bits) {
  if (bits == 16) return {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) return {0x00FF0000, 0x0000FF00, 0x000000FF};
  return {};
}

// One run of set bits, or none.
bool IsContiguous(std::uint32_t mask) {
  if (mask == 0) return true;
  const std::uint32_t low_aligned = mask >> std::countr_zero(mask);
  return (low_aligned & (low_aligned + 1)) == 0;
}

}  // namespace

std::optional<FileHeader> ReadFileHeader(ByteSource& source) {
  constexpr std::size_t kFileHeaderSize = 14;
  const auto bytes = source.Next(kFileHeaderSize);
  if (bytes.empty()) return std::nullopt;
  // A file too short for the header is a read error whatever its first bytes.
  if (bytes.size() < kFileHeaderSize) throw EReadError();
  ByteReader reader(bytes);
  const std::uint16_t magic = reader.U16();
  reader.Skip(8);  // file size and two reserved fields: not to be trusted
  FileHeader header;
  header.PixelOffset = reader.U32();
  if (magic != kFileMagic) throw EInvalidGraphic();
  return header;
}

BmpInfo ReadInfoHeader(ByteSource& source, const FileHeader& file) {
  const std::uint32_t size = ByteReader(Take(source, kSizeField)).U32();
  const auto kind = KindOfSize(size);
  if (!kind) throw EInvalidGraphic();
  // The whole header is there before any field of it is judged, so a file
  // ending inside it is a read error whatever its fields say.
  const std::size_t field_bytes = FieldBytes(*kind, size);
  ByteReader reader(Take(source, field_bytes));
  const RawHeader raw =
      *kind == BmpHeaderKind::Core ? ReadCoreFields(reader) : ReadInfoFields(reader, *kind, size);
  if (!source.Skip(size - kSizeField - field_bytes)) throw EReadError();
  // The masks that may follow the header belong to bit-field pictures,
  // which have no implied table: an implied one starts here.
  return CheckHeader(raw, EntriesBeforeRows(raw, source.Position(), file.PixelOffset));
}

void ReadMasks(ByteSource& source, BmpInfo& info) {
  if (info.Compression != BmpCompression::BitFields) {
    info.Masks = DefaultMasks(info.BitsPerPixel);
    return;
  }
  if (info.HeaderSize < kSizeWithMasks) {
    ByteReader reader(Take(source, 12));
    info.Masks.Red = reader.U32();
    info.Masks.Green = reader.U32();
    info.Masks.Blue = reader.U32();
  }
  const BmpMasks& m = info.Masks;
  if (!IsContiguous(m.Red) || !IsContiguous(m.Green) || !IsContiguous(m.Blue))
    throw EInvalidGraphic();
}

}  // namespace harbor::bmp
