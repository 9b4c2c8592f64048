/*
 * Turns the header fields of a BMP into one line of text, with helpers for the compression and
 * header parts.
 */
#include "BmpDescription.h"

#include <cstdio>

namespace bmpcheck {
namespace {

// Pads to eight digits, so 0xFF reads 0x000000FF; with the closing null that is 11 characters,
// which fit the buffer.
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

std::string CompressionText(const harbor::BmpInfo& info) {
  switch (info.Compression) {
    case harbor::BmpCompression::Rle8:
      return "RLE8";
    case harbor::BmpCompression::Rle4:
      return "RLE4";
    case harbor::BmpCompression::BitFields:
      return "bit fields " + Hex(info.Masks.Red) + " " + Hex(info.Masks.Green) + " " + Hex(info.Masks.Blue);
    // Rgb leaves the switch for the shared return, which also covers a value that is none of the
    // enumerators.
    case harbor::BmpCompression::Rgb:
      break;
  }
  return "uncompressed";
}

std::string HeaderText(const harbor::BmpInfo& info) {
  const std::string size = std::to_string(info.HeaderSize) + "-byte ";
  return size + (info.Header == harbor::BmpHeaderKind::Os2 ? "OS/2 header" : "header");
}

}  // namespace

std::string Describe(const harbor::BmpInfo& info) {
  return std::to_string(info.Width) + " x " + std::to_string(info.Height) + ", " +
         std::to_string(info.BitsPerPixel) + (info.BitsPerPixel == 1 ? " bit" : " bits") +
         " per pixel, " + CompressionText(info) + ", " +
         (info.RowOrder == harbor::BmpRowOrder::TopDown ? "top-down" : "bottom-up") + ", " +
         HeaderText(info);
}

}  // namespace bmpcheck
