/*
 * Holds the ship's colours as compile-time constants shared by the painting code, so changing a
 * value here changes it wherever that name is used.
 */
#pragma once

#include "Raster.h"

// The ship's paint box. None of these is pure white, which the programs
// treat as see-through.
namespace samples::paint {

inline constexpr Rgb kHullBlack{34, 37, 46};
inline constexpr Rgb kHullSheen{78, 84, 98};
inline constexpr Rgb kBottomRed{166, 44, 38};
inline constexpr Rgb kBootTop{232, 230, 222};
inline constexpr Rgb kPorthole{222, 210, 156};
// The upper and lower tones of a deckhouse wall; kCream is also the band on the funnel.
inline constexpr Rgb kCream{238, 232, 214};
inline constexpr Rgb kCreamShade{204, 198, 182};
inline constexpr Rgb kOutline{128, 124, 116};
inline constexpr Rgb kWindow{42, 60, 84};
inline constexpr Rgb kFunnelRed{188, 44, 36};
inline constexpr Rgb kFunnelTop{28, 28, 32};
inline constexpr Rgb kSteel{92, 96, 104};
inline constexpr Rgb kRope{118, 118, 124};
inline constexpr Rgb kLifeboat{232, 122, 34};
inline constexpr Rgb kLifeboatShade{186, 92, 26};
inline constexpr Rgb kContainerBlue{44, 92, 158};
inline constexpr Rgb kContainerGreen{52, 122, 72};
inline constexpr Rgb kFlagBlue{30, 80, 170};
inline constexpr Rgb kFlagRed{204, 40, 44};
// The nearest to kKeyWhite here, yet below 255 in each channel, so it still differs from the
// see-through ground.
inline constexpr Rgb kFoamBright{240, 246, 250};
inline constexpr Rgb kFoamShade{186, 210, 224};

}  // namespace samples::paint
