// make_icons PROGRAM FOLDER SIZE...: writes the program's icon for the
// desktop's icon theme: FOLDER/<SIZE>x<SIZE>.png for each size, each pixel
// the average of the area it covers, and FOLDER/scalable.svg.

#include <charconv>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>

#include "IconImage.h"
#include "PngFile.h"
#include "ProgramIcons.h"
#include "SvgFile.h"
#include "harbor/core/Exceptions.h"
#include "harbor/graphics/Bitmap.h"

namespace {

// Drawn this large and shrunk, so that every size up to it has smooth edges.
constexpr int kDrawnSize = 1024;

int ParseSize(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size())
    throw harbor::Exception("Invalid icon size: \"" + std::string(text) + "\"");
  return size;
}

const seaships::IconDrawing& IconOf(std::string_view program) {
  if (program == "seablit") return seaships::SeablitIcon();
  if (program == "seaslide") return seaships::SeaslideIcon();
  throw harbor::Exception("No icon for \"" + std::string(program) + "\"");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: make_icons seablit|seaslide FOLDER SIZE...\n";
    return 2;
  }
  try {
    const seaships::IconDrawing& drawing = IconOf(argv[1]);
    const std::string folder = argv[2];
    harbor::TBitmap drawn;
    seaships::DrawIcon(drawing, kDrawnSize, drawn);
    const make_icons::IconImage icon = make_icons::FromPicture(drawn);
    for (int i = 3; i < argc; ++i) {
      const std::string size = argv[i];
      const make_icons::IconImage scaled = make_icons::Shrink(icon, ParseSize(size));
      make_icons::WritePng(folder + "/" + size + "x" + size + ".png", scaled);
    }
    make_icons::WriteTextFile(folder + "/scalable.svg", make_icons::IconSvg(drawing));
  } catch (const std::exception& e) {
    std::cerr << "make_icons: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
