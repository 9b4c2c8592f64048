/*
 * Turns the file's colour table into pixels for decoding and a palette for the picture.
 */
#include "BmpColorTable.h"

#include <algorithm>
#include <memory>

namespace harbor::bmp {

ColorTable ReadColorTable(ByteSource& source, const BmpInfo& info) {
  const std::size_t entry_size = info.Header == BmpHeaderKind::Core ? 3 : 4;
  // Taken before the depth is checked, so the source stands past the table even when its entries
  // go unused.
  const auto bytes = Take(source, std::size_t(info.ColorCount) * entry_size);
  ColorTable table;
  if (info.BitsPerPixel > 8) return table;

  // At 4 bits, 20 stored entries give 16 and 10 give 10.
  const std::size_t used = std::min<std::size_t>(info.ColorCount, std::size_t(1) << info.BitsPerPixel);
  auto palette = std::make_shared<TPalette>();
  palette->Entries.reserve(used);
  for (std::size_t i = 0; i < used; ++i) {
    // Blue comes first; a fourth byte is ignored.
    const std::uint8_t* entry = bytes.data() + i * entry_size;
    const std::uint8_t blue = entry[0];
    const std::uint8_t green = entry[1];
    const std::uint8_t red = entry[2];
    table.Lookup[i] = PixelFromRGB(red, green, blue);
    palette->Entries.push_back(RGB(red, green, blue));
  }
  table.Palette = std::move(palette);
  return table;
}

}  // namespace harbor::bmp
