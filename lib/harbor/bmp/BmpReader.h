#pragma once

// The Windows BMP reader behind LoadFromFile and LoadFromBytes (LoadPicture.h).
//
// Read: a 14-byte file header beginning "BM"; the 12-byte core header
// (3-byte colour-table entries), or an info header of 40 bytes or more
// (4-byte entries); uncompressed pictures of 1, 4, 8, 16, 24 and 32 bits per
// pixel, bit-field pictures of 16 and 32 bits with any contiguous masks,
// RLE8 and RLE4. Rows are bottom-up, or top-down when the height is
// negative. Every picture comes out as 0x00RRGGBB pixels, top row first.
//
// How the reader settles what a file leaves open:
// - An info header of any size from 40 bytes on is read for the fields of
//   the 40-byte header; the rest of it is passed over, and the colour table
//   (or the masks, below) follows it whatever its size. Headers of 13 to 39
//   bytes (among them the short forms of OS/2 2.x, 16 bytes and up) are too
//   short for those fields and not valid, as are the sizes under 12.
// - A 64-byte header is OS/2 2.x's: no Windows header has that size (theirs
//   have 40, 52, 56, 108 and 124 bytes), and it is the size OS/2 writes its
//   whole header with. Its fields past the first 40 bytes say nothing about
//   the pixels (BmpHeader.cpp lists them). Its compressions 0, 1 and 2 are
//   Windows' too; its 3 is Huffman 1D and its 4 RLE24, which we don't read,
//   so they are not valid, and it has no bit fields. Its width and height
//   are read as Windows' are, though OS/2 declares them unsigned: a height
//   that would read as negative is far beyond any picture we can hold. Its
//   colour table has 4-byte entries, as OS/2 2.x writes them (ImageMagick 6
//   reads 3-byte entries there, which shifts the colours of such pictures).
// - A width or height of 0, a negative width, or a negative height on a
//   run-length-encoded picture is not valid: no picture can be made of it.
// - A colour count over 256 is not valid. A count between 2^bits and 256 is
//   read (the pixel rows follow it) but only the first 2^bits entries form
//   the palette; pixels of bit-field and true-colour pictures ignore the table.
// - A palette index beyond the colour table gives black.
// - Bit masks come from the header's bytes 40 to 51 in info headers long
//   enough to hold them (52 bytes and longer, but for OS/2's), else from the
//   12 bytes right after the header; they count only for bit-field
//   pictures. A mask must be one run of set bits (or empty: that channel is
//   0). Channels narrower than 8 bits are widened by repeating their bits, so
//   all ones give 255 and 0 stays 0; wider ones keep their top 8 bits. Alpha
//   is ignored.
// - The pixel rows start at the file header's offset when that lies at or
//   past the end of the tables; an offset pointing into the headers or tables
//   (0 included) means the rows follow the tables directly. But for a
//   colour table whose length the header only implies (a core header's, an
//   info header's with a count of 0), an offset inside the table, past its
//   first entry, ends the table there: writers that store only the entries
//   used say so in no other way (bmpsuite's pal8os2sp.bmp keeps 252 of 256).
// - The image-size field is ignored. Data after the rows is not read. A
//   run-length stream has no length of its own, so it is read a piece at a
//   time up to its end-of-picture mark, and never beyond the bound of
//   BmpRle.h (its size for the worst sound encoder): what follows the mark
//   in the piece that holds it is read and ignored.
// - A file that ends inside its pixel rows keeps the complete rows present;
//   all other pixels are white, like those of a new picture. Pixels that a
//   run-length stream skips (deltas, early ends of line or picture, a stream
//   cut short) are white too.
// - Runs and deltas that leave the picture are clipped: nothing is written
//   outside it and the stream goes on at the next end of line.
//
// Failures: a file ending inside its headers, masks or colour table raises
// EReadError; anything else the reader can't turn into a picture raises
// EInvalidGraphic; a picture beyond the size guard of PictureSize.h, or
// memory running out, raises EOutOfMemory before the allocation.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "harbor/graphics/Color.h"
#include "harbor/graphics/Palette.h"
#include "harbor/graphics/PixelVector.h"

namespace harbor {

// The header kinds, told apart by the header's size: the core header of
// 12 bytes, OS/2 2.x's of 64, and Windows' info header of 40 bytes or more.
enum class BmpHeaderKind { Core, Info, Os2 };

enum class BmpCompression : std::uint32_t {
  Rgb = 0,
  Rle8 = 1,
  Rle4 = 2,
  BitFields = 3,
};

enum class BmpRowOrder { BottomUp, TopDown };

struct BmpMasks {
  std::uint32_t Red = 0;
  std::uint32_t Green = 0;
  std::uint32_t Blue = 0;
};

struct BmpInfo {
  BmpHeaderKind Header = BmpHeaderKind::Info;
  std::uint32_t HeaderSize = 40;
  int Width = 0;
  int Height = 0;  // rows, always positive; RowOrder tells their order
  int BitsPerPixel = 0;
  BmpCompression Compression = BmpCompression::Rgb;
  BmpRowOrder RowOrder = BmpRowOrder::BottomUp;
  std::uint32_t ColorCount = 0;  // colour-table entries stored in the file
  BmpMasks Masks;                // in effect for 16 and 32 bits per pixel
};

struct BmpPicture {
  BmpInfo Info;
  PixelVector Pixels;  // Info.Width × Info.Height, top row first
  PaletteRef Palette;  // for 8 bits per pixel or fewer
};

// The header of a BMP file, checked as DecodeBmp checks it; throws the same
// exceptions for the same faults of the headers and masks, and EReadError
// for no bytes at all.
BmpInfo ReadBmpInfo(std::span<const std::uint8_t> bytes);

// A whole BMP file held in memory. No picture when there are no bytes: an
// empty file makes an empty picture.
std::optional<BmpPicture> DecodeBmp(std::span<const std::uint8_t> bytes);

// A BMP file read from disk (PictureFile.h says how), the same way. Only
// what the picture needs is read: the headers and tables from the first
// bytes, the rows up to what the header implies (a run-length stream up to
// its end-of-picture mark or the bound of BmpRle.h), nothing after them.
// The rows are decoded a piece at a time as they are read, into the
// picture's own pixels, so the memory taken is the picture's and a piece of
// the file's (64 KiB, or a row where that is longer), however long the
// file; a file that is no picture is refused after its first bytes.
std::optional<BmpPicture> ReadBmpFile(const std::string& file_name);

}  // namespace harbor
