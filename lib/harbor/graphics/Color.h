#pragma once

#include <cstdint>

namespace harbor {

// A colour value as programs see it: 0x00BBGGRR, red in the low byte.
// Values with the high byte 0x80 name a system colour by its role; they are
// resolved through the system colour table (ColorToRGB) when drawn.
using TColor = std::uint32_t;

// A pixel as pictures store it: 0x00RRGGBB. This is the byte order of the
// window surfaces we present to, so a row of pixels can be copied unchanged.
using Pixel = std::uint32_t;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;
// What reading a pixel outside its picture gives: matches no real colour.
constexpr TColor clInvalid = 0xFFFFFFFF;

constexpr TColor clScrollBar = 0x80000000;
constexpr TColor clWindow = 0x80000005;
constexpr TColor clWindowText = 0x80000008;
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clBtnShadow = 0x80000010;
constexpr TColor clBtnText = 0x80000012;
constexpr TColor clBtnHighlight = 0x80000014;
constexpr TColor cl3DDkShadow = 0x80000015;
constexpr TColor cl3DLight = 0x80000016;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}
constexpr std::uint8_t GetRValue(TColor c) { return std::uint8_t(c); }
constexpr std::uint8_t GetGValue(TColor c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t GetBValue(TColor c) { return std::uint8_t(c >> 16); }

constexpr bool IsSystemColor(TColor c) { return (c & 0xFF000000) == 0x80000000; }

// Resolves a system colour through the one system colour table; plain
// colours pass unchanged (their unused high byte cleared).
TColor ColorToRGB(TColor c);

constexpr Pixel PixelFromRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel(r) << 16) | (Pixel(g) << 8) | Pixel(b);
}
// Takes a plain colour value; resolve system colours with ColorToRGB first.
constexpr Pixel PixelFromColor(TColor c) {
  return PixelFromRGB(GetRValue(c), GetGValue(c), GetBValue(c));
}
// The pixel a colour value draws: system colours resolved, then converted.
inline Pixel PixelOf(TColor c) { return PixelFromColor(ColorToRGB(c)); }
constexpr TColor ColorFromPixel(Pixel p) {
  return RGB(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
}

constexpr Pixel kWhitePixel = 0x00FFFFFF;

}  // namespace harbor
