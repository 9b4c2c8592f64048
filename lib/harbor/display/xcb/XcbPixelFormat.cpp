/*
 * Works out how the screen stores pixels and writes rows in that form. ScreenVisual joins what the
 * setup says in two places, the root visual and the format of its depth; the constructor refuses
 * what cannot be converted and reduces each colour mask to a shift and a width. CopyRow then
 * either copies a row whole or converts it pixel by pixel, while RowBytes tells how far apart rows
 * must lie.
 */
#include "harbor/display/xcb/XcbPixelFormat.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace harbor {

namespace {

const xcb_visualtype_t* RootVisual(const xcb_screen_t& screen) {
  for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem;
       xcb_depth_next(&depths))
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
         xcb_visualtype_next(&visuals))
      if (visuals.data->visual_id == screen.root_visual) return visuals.data;
  return nullptr;
}

// The visual has the colour masks but not the size of a pixel in an image; that is listed by
// depth, and depth 24 commonly takes 32 bits.
std::optional<xcb_format_t> FormatOfDepth(const xcb_setup_t& setup, std::uint8_t depth) {
  for (auto formats = xcb_setup_pixmap_formats_iterator(&setup); formats.rem;
       xcb_format_next(&formats))
    if (formats.data->depth == depth) return *formats.data;
  return std::nullopt;
}

const char* ClassName(std::uint8_t visual_class) {
  switch (visual_class) {
    case XCB_VISUAL_CLASS_STATIC_GRAY: return "static grey";
    case XCB_VISUAL_CLASS_GRAY_SCALE: return "grey scale";
    case XCB_VISUAL_CLASS_STATIC_COLOR: return "static colour";
    case XCB_VISUAL_CLASS_PSEUDO_COLOR: return "pseudo-colour";
    case XCB_VISUAL_CLASS_TRUE_COLOR: return "true colour";
    default: return "direct colour";
  }
}

// A channel of 8 bits widened to more repeats its top bits below, so that
// full intensity stays full (0xFF becomes 0x3FF, not 0x3FC).
std::uint32_t Scaled(std::uint32_t value, int bits) {
  // A narrower channel loses its low bits: 0xFF in 5 bits is 0xFF >> 3, or 0x1F.
  if (bits <= 8) return value >> (8 - bits);
  std::uint32_t wide = 0;
  int below = bits;
  // For 10 bits the loop runs once, giving 0xFF << 2 = 0x3FC and leaving 2 bits below; the value's
  // top two bits, 0xFF >> 6 = 3, fill them to make 0x3FF.
  for (; below >= 8; below -= 8) wide |= value << (below - 8);
  return below > 0 ? wide | value >> (8 - below) : wide;
}

}  // namespace

XcbPixelFormat::Visual XcbPixelFormat::ScreenVisual(const xcb_setup_t& setup,
                                                   const xcb_screen_t& screen) {
  const xcb_visualtype_t* visual = RootVisual(screen);
  const std::optional<xcb_format_t> format = FormatOfDepth(setup, screen.root_depth);
  if (!visual || !format)
    throw Unsupported{"depth " + std::to_string(screen.root_depth) + " with no pixel format"};
  return {.Depth = screen.root_depth,
          .Class = visual->_class,
          .BitsPerPixel = format->bits_per_pixel,
          .ScanlinePad = format->scanline_pad,
          .RedMask = visual->red_mask,
          .GreenMask = visual->green_mask,
          .BlueMask = visual->blue_mask,
          .MostSignificantFirst = setup.image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST};
}

// The pad is kept at 8 bits or more because RowBytes divides by it.
XcbPixelFormat::XcbPixelFormat(const Visual& visual)
    : depth_(visual.Depth),
      bytes_per_pixel_(visual.BitsPerPixel / 8),
      scanline_pad_bits_(std::max(8, visual.ScanlinePad)),
      most_significant_first_(visual.MostSignificantFirst) {
  const std::string named = "depth " + std::to_string(visual.Depth);
  if (visual.Class != XCB_VISUAL_CLASS_TRUE_COLOR)
    throw Unsupported{named + " in " + ClassName(visual.Class)};
  if (visual.BitsPerPixel != 16 && visual.BitsPerPixel != 32)
    throw Unsupported{named + " in " + std::to_string(visual.BitsPerPixel) + "-bit pixels"};
  const auto channel = [](std::uint32_t mask) {
    // A mask is one unbroken run of bits, so its trailing zeros and its count describe it: 0xF800
    // gives shift 11 and 5 bits.
    return Channel{std::countr_zero(mask), std::popcount(mask)};
  };
  red_ = channel(visual.RedMask);
  green_ = channel(visual.GreenMask);
  blue_ = channel(visual.BlueMask);
  // Equal masks are not enough for a plain copy: the server must also read the bytes of a word in
  // this machine's order.
  same_as_ours_ = bytes_per_pixel_ == 4 && visual.RedMask == 0xFF0000 &&
                  visual.GreenMask == 0xFF00 && visual.BlueMask == 0xFF &&
                  most_significant_first_ == (std::endian::native == std::endian::big);
}

std::size_t XcbPixelFormat::RowBytes(int width) const {
  const std::size_t bits = std::size_t(width) * std::size_t(bytes_per_pixel_) * 8;
  const std::size_t pad = std::size_t(scanline_pad_bits_);
  // Rounds up to whole pads: 3 pixels of 16 bits are 48 bits, which a pad of 32 makes 64, so 8
  // bytes.
  return (bits + pad - 1) / pad * pad / 8;
}

std::uint32_t XcbPixelFormat::Convert(Pixel pixel) const {
  return Scaled((pixel >> 16) & 0xFF, red_.Bits) << red_.Shift |
         Scaled((pixel >> 8) & 0xFF, green_.Bits) << green_.Shift |
         Scaled(pixel & 0xFF, blue_.Bits) << blue_.Shift;
}

void XcbPixelFormat::CopyRow(std::uint8_t* to, const Pixel* from, int count) const {
  if (same_as_ours_) {
    std::memcpy(to, from, std::size_t(count) * sizeof(Pixel));
    return;
  }
  for (int x = 0; x < count; ++x, to += bytes_per_pixel_) {
    const std::uint32_t value = Convert(from[x]);
    for (int byte = 0; byte < bytes_per_pixel_; ++byte) {
      // With two bytes a pixel the shifts run 8, 0 when the most significant byte goes first, and
      // 0, 8 otherwise. Writing byte by byte makes this machine's own order irrelevant.
      const int shift = 8 * (most_significant_first_ ? bytes_per_pixel_ - 1 - byte : byte);
      to[byte] = std::uint8_t(value >> shift);
    }
  }
}

}  // namespace harbor
