#pragma once

#include <cstdint>

#include "BmpColorTable.h"
#include "ByteSource.h"
#include "harbor/bmp/BmpReader.h"
#include "harbor/graphics/Color.h"
#include "harbor/graphics/PixelVector.h"

namespace harbor::bmp {

// An RLE8 or RLE4 stream (rows bottom-up), decoded as it is read from
// source, a piece at a time, into a picture of info.Width × info.Height, top
// row first. Pixels the stream doesn't reach are white; runs and deltas
// that leave the picture are clipped. Reading stops with the piece that
// holds the end-of-picture mark, and at RunLengthDataBound(info) bytes.
PixelVector DecodeRunLength(const BmpInfo& info, const ColorTable& colors, ByteSource& source);

// The most of a stream DecodeRunLength reads. A command that draws or
// passes pixels costs at most 4 bytes for each of them (a delta of one
// pixel; runs cost 2 bytes a pixel at most), and an end of line and the
// end-of-picture mark cost 2 bytes each and pass nothing when the row is
// full. So any stream in which every command moves the pen on fits in
// 4 bytes a pixel, 2 a row and 2 more; a longer one holds commands that
// draw nothing (zero deltas, runs past the row's end), and what follows
// them is not read. Like the picture itself, this stays within 4 bytes a
// pixel, about 1 GiB at the size guard's limit.
std::size_t RunLengthDataBound(const BmpInfo& info);

}  // namespace harbor::bmp
