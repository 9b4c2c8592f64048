#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "harbor/graphics/Color.h"

namespace harbor {

// How the X server's screen stores a pixel of a picture sent to it (a
// ZPixmap image): its depth and bits per pixel, where each of red, green
// and blue lies, the byte order, and how rows are padded. The layer's
// pixels (0x00RRGGBB in 32-bit words) are the server's own on the usual
// 24-bit true-colour screen; at depths 15, 16 and 30 they are converted as
// they are copied for a present. Only true colour can be converted: a
// screen of pseudo-colour (depth 8) keeps a colour map we would have to
// manage.
class XcbPixelFormat {
 public:
  // What the server's setup says of its screen's pixels.
  struct Visual {
    std::uint8_t Depth = 24;
    std::uint8_t Class = XCB_VISUAL_CLASS_TRUE_COLOR;
    int BitsPerPixel = 32;
    int ScanlinePad = 32;  // bits a row is padded to
    std::uint32_t RedMask = 0xFF0000;
    std::uint32_t GreenMask = 0xFF00;
    std::uint32_t BlueMask = 0xFF;
    bool MostSignificantFirst = false;
  };
  struct Unsupported {
    std::string Reason;  // names the depth
  };

  // The root window's visual of the screen; Unsupported where the setup
  // has none.
  static Visual ScreenVisual(const xcb_setup_t& setup, const xcb_screen_t& screen);

  // Throws Unsupported for a visual that is not true colour in 16 or 32
  // bits per pixel.
  explicit XcbPixelFormat(const Visual& visual);

  std::uint8_t Depth() const { return depth_; }
  int BytesPerPixel() const { return bytes_per_pixel_; }
  // The bytes of a row of width pixels as the server reads it, padding
  // included.
  std::size_t RowBytes(int width) const;
  // Whether our pixels go as they are: a plain copy.
  bool SameAsOurs() const { return same_as_ours_; }
  // Writes count of our pixels in the server's format.
  void CopyRow(std::uint8_t* to, const Pixel* from, int count) const;

 private:
  struct Channel {
    int Shift = 0;  // of its lowest bit
    int Bits = 0;
  };
  std::uint32_t Convert(Pixel pixel) const;

  std::uint8_t depth_ = 0;
  int bytes_per_pixel_ = 4;
  int scanline_pad_bits_ = 32;
  bool most_significant_first_ = false;
  Channel red_, green_, blue_;
  bool same_as_ours_ = false;
};

}  // namespace harbor
