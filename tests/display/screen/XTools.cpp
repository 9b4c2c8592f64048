/*
 * Runs the X command-line tools and turns what they print into values a test can compare. Geometry
 * and the parent's id are cut out of xwininfo's report by label, a property stays as xprop's text,
 * and a picture is decoded from xwd's binary dump. A missing label or an unsuitable dump throws,
 * so a test never goes on with made-up numbers.
 */
#include "display/screen/XTools.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace harbor::testing {

namespace {

// The text after "label:" in xwininfo's report (regular expressions are
// avoided: GCC 12 warns about its own <regex> under the sanitizers).
std::string After(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label + ":");
  if (at == std::string::npos) throw std::runtime_error("no " + label + " in:\n" + text);
  return text.substr(at + label.size() + 1);
}

// Leans on stoi skipping leading blanks and stopping at the first non-digit: from "Width: 372" and
// the lines below it, After gives " 372" with all the rest, and this gives 372.
int Field(const std::string& text, const std::string& label) {
  return std::stoi(After(text, label));
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  // at() throws when the dump ends inside the field.
  for (int i = 0; i < 4; ++i) value = (value << 8) | std::uint8_t(bytes.at(at + i));
  return value;
}

// The zeros below the mask's lowest set bit: 16 for 0xff0000, and 0 for an empty mask, which would
// otherwise loop for ever.
int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// The XWD layout: a header of big-endian 32-bit fields, the window's name,
// the colour map, then the rows of pixels.
Screenshot ReadXwd(const std::string& file) {
  enum Header {
    kHeaderSize = 0, kPixmapFormat = 2, kWidth = 4, kHeight = 5, kByteOrder = 7,
    kBitsPerPixel = 11, kBytesPerLine = 12, kRedMask = 14, kGreenMask = 15, kBlueMask = 16,
    kColours = 19
  };
  auto field = [&](Header h) { return BigEndian32(file, std::size_t(h) * 4); };
  if (field(kPixmapFormat) != 2 || field(kBitsPerPixel) != 32)
    throw std::runtime_error("xwd gave a picture that is not 32-bit ZPixmap");
  Screenshot shot;
  shot.Width = int(field(kWidth));
  shot.Height = int(field(kHeight));
  // The pixels follow the header and a colour map of 12 bytes an entry.
  const std::size_t data = field(kHeaderSize) + field(kColours) * 12;
  const std::size_t line = field(kBytesPerLine);
  const bool most_significant_first = field(kByteOrder) == 1;
  const std::uint32_t masks[3] = {field(kRedMask), field(kGreenMask), field(kBlueMask)};
  if (file.size() < data + line * std::size_t(shot.Height))
    throw std::runtime_error("xwd's picture is cut short");
  for (int y = 0; y < shot.Height; ++y)
    for (int x = 0; x < shot.Width; ++x) {
      // Rows are stepped by the dump's own line length, which may include padding.
      const std::size_t at = data + std::size_t(y) * line + std::size_t(x) * 4;
      std::uint32_t value = BigEndian32(file, at);
      // Little-endian bytes 00 28 c8 00 are read as 0x0028c800 and swapped to 0x00c82800.
      if (!most_significant_first) value = __builtin_bswap32(value);
      std::uint32_t pixel = 0;
      // Packs red, green and blue into 0xRRGGBB, given masks of eight bits each.
      for (const std::uint32_t mask : masks) pixel = (pixel << 8) | ((value & mask) >> Shift(mask));
      shot.Pixels.push_back(pixel);
    }
  return shot;
}

}  // namespace

// The X display names its windows by their X ids.
unsigned long XWindowOf(WindowHandle window) { return window; }

std::string Hex(unsigned long xid) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", xid);
  return text;
}

std::string Property(unsigned long xid, const std::string& name) {
  // The UTF-8 locale keeps a Cyrillic title readable in xprop's output.
  std::string line = Shell("LC_ALL=C.UTF-8 xprop -id " + Hex(xid) + " " + name);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

Geometry WindowGeometry(unsigned long xid) {
  const std::string info = Shell("xwininfo -id " + Hex(xid));
  return {Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"),
          Field(info, "Width"), Field(info, "Height")};
}

Geometry ScreenGeometry() {
  const std::string info = Shell("xwininfo -root");
  return {Field(info, "Absolute upper-left X"), Field(info, "Absolute upper-left Y"),
          Field(info, "Width"), Field(info, "Height")};
}

unsigned long ParentOf(unsigned long xid) {
  // Base 16 accepts the 0x prefix, and parsing stops before the parent's name.
  return std::stoul(After(Shell("xwininfo -tree -id " + Hex(xid)), "Parent window id"), nullptr,
                    16);
}

Screenshot Capture(unsigned long xid) {
  return ReadXwd(OutputOf("xwd -silent -id " + Hex(xid)));
}

}  // namespace harbor::testing
