// make_icons FOLDER SIZE...: writes the programs' icon, as their windows
// show it, as FOLDER/<SIZE>x<SIZE>.png for each size no larger than the
// drawn icon, for the desktop's icon theme.

#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "IconImage.h"
#include "PngFile.h"
#include "ShipIcon.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"

namespace {

int ParseSize(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size())
    throw harbor::Exception("Invalid icon size: \"" + std::string(text) + "\"");
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make_icons FOLDER SIZE...\n";
    return 2;
  }
  try {
    harbor::TBitmap drawn;
    seaships::DrawShipIcon(drawn);
    const make_icons::IconImage icon = make_icons::FromPicture(drawn);
    for (int i = 2; i < argc; ++i) {
      const std::string size = argv[i];
      const make_icons::IconImage scaled = make_icons::Shrink(icon, ParseSize(size));
      make_icons::WritePng(std::string(argv[1]) + "/" + size + "x" + size + ".png", scaled);
    }
  } catch (const std::exception& e) {
    std::cerr << "make_icons: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
