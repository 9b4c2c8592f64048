#pragma once

#include <cstdint>

namespace harbor {

// How a copy combines source and destination pixels. The values are the
// classic raster-operation codes, so a copy mode written as a number in a
// program or a window description keeps its meaning. Any other code may be
// given too and acts by its truth table; the pattern it may name is white,
// as canvases have no brush.
enum class TCopyMode : std::uint32_t {
  Blackness = 0x00000042,
  DstInvert = 0x00550009,
  NotSrcCopy = 0x00330008,
  SrcAnd = 0x008800C6,
  SrcCopy = 0x00CC0020,
  SrcInvert = 0x00660046,
  SrcPaint = 0x00EE0086,
  Whiteness = 0x00FF0062,
};

constexpr TCopyMode cmBlackness = TCopyMode::Blackness;
constexpr TCopyMode cmDstInvert = TCopyMode::DstInvert;
constexpr TCopyMode cmNotSrcCopy = TCopyMode::NotSrcCopy;
constexpr TCopyMode cmSrcAnd = TCopyMode::SrcAnd;
constexpr TCopyMode cmSrcCopy = TCopyMode::SrcCopy;
constexpr TCopyMode cmSrcInvert = TCopyMode::SrcInvert;
constexpr TCopyMode cmSrcPaint = TCopyMode::SrcPaint;
constexpr TCopyMode cmWhiteness = TCopyMode::Whiteness;

}  // namespace harbor
