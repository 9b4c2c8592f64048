/*
 * Renders an icon drawing as SVG text and saves text to a file. IconSvg turns the outline into a
 * clip path, then emits an element per layer, in order, so later layers cover earlier ones.
 * OpenShape leaves its element unclosed, and the caller must add any paint and the closing "/>".
 */
#include "SvgFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <locale>
#include <sstream>

#include "harbor/core/Exceptions.h"

namespace make_icons {

using seaships::Disc;
using seaships::IconShape;
using seaships::Polygon;
using seaships::RoundedRect;

namespace {

// Seven characters and the terminating null fill the buffer exactly.
std::string Hex(harbor::TColor colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", harbor::GetRValue(colour),
                harbor::GetGValue(colour), harbor::GetBValue(colour));
  return text;
}

// The shape's element with its attributes, open for the paint to follow.
// A band is drawn as a stroke along the middle of the band.
void OpenShape(std::ostream& out, const IconShape& shape, double band) {
  // SVG centres a stroke on its path, half to each side. A disc of radius 10 with a band of 2
  // becomes a circle of radius 9, whose stroke covers 8 to 10 and stays inside the disc.
  if (const auto* disc = std::get_if<Disc>(&shape)) {
    out << "<circle cx=\"" << disc->Centre.X << "\" cy=\"" << disc->Centre.Y << "\" r=\""
        << disc->Radius - band / 2 << '"';
  } else if (const auto* rect = std::get_if<RoundedRect>(&shape)) {
    out << "<rect x=\"" << rect->Left + band / 2 << "\" y=\"" << rect->Top + band / 2
        << "\" width=\"" << rect->Right - rect->Left - band << "\" height=\""
        << rect->Bottom - rect->Top - band << '"';
    // The corner radius shrinks with the inset; once nothing is left of it, rx is omitted and the
    // corners are square.
    if (const double radius = std::max(0.0, rect->Radius - band / 2); radius > 0)
      out << " rx=\"" << radius << '"';
  } else {
    out << "<polygon points=\"";
    const char* separator = "";
    for (const auto& corner : std::get<Polygon>(shape).Corners) {
      out << separator << corner.X << ',' << corner.Y;
      separator = " ";
    }
    out << '"';
  }
}

}  // namespace

std::string IconSvg(const seaships::IconDrawing& icon) {
  std::ostringstream out;
  // A new stream takes the global locale, whose decimal comma or digit grouping would corrupt the
  // coordinates.
  out.imbue(std::locale::classic());
  const double units = seaships::kIconUnits;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << units << "\" height=\"" << units
      << "\" viewBox=\"0 0 " << units << ' ' << units << "\">\n"
      << "  <clipPath id=\"outline\">";
  // A band of 0 keeps the outline at its full size.
  OpenShape(out, icon.Outline, 0);
  out << "/></clipPath>\n  <g clip-path=\"url(#outline)\">\n";
  for (const auto& layer : icon.Layers) {
    out << "    ";
    OpenShape(out, layer.Shape, layer.Band);
    if (layer.Band > 0)
      out << " fill=\"none\" stroke=\"" << Hex(layer.Colour) << "\" stroke-width=\"" << layer.Band
          << "\"/>\n";
    else
      out << " fill=\"" << Hex(layer.Colour) << "\"/>\n";
  }
  out << "  </g>\n</svg>\n";
  return out.str();
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  // Closing flushes the buffer, so a late failure such as a full disk shows in the stream's state
  // before the test.
  file.close();
  if (!file) throw harbor::EFOpenError("Cannot write \"" + path + "\"");
}

}  // namespace make_icons
