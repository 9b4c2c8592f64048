/*
 * Provides a periodic sine, a position hash and smooth noise in integers alone. ValueNoise finds
 * its grid cell with FloorDiv, hashes the cell's four corners and blends them with eased weights.
 */
#include "IntMath.h"

namespace samples {

int Sine(std::int64_t angle) {
  constexpr std::int64_t kHalf = kTurn / 2;
  std::int64_t a = angle % kTurn;
  // The remainder takes the sign of the angle, so negative angles are moved up into 0..kTurn - 1.
  if (a < 0) a += kTurn;
  const int sign = a < kHalf ? 1 : -1;
  const std::int64_t x = a % kHalf;
  const std::int64_t p = x * (kHalf - x);
  // At a quarter turn x is 256 and p 65536, so this is 1073741824 / (327680 - 65536) = 4096,
  // exactly kOne.
  const std::int64_t value = 4 * kOne * p / (5 * kHalf * kHalf / 4 - p);
  return sign * static_cast<int>(value);
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x9E3779B1u ^ y * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

int ValueNoise(int x, int y, int cell, std::uint32_t seed) {
  // Rounding down keeps offsets non-negative left of zero: x = -1 with cell 8 lies in cell -1 at
  // offset 7.
  const auto gx = FloorDiv(x, cell);
  const auto gy = FloorDiv(y, cell);
  // Smoothstep weights in 0..256, so the grid lines don't show.
  auto ease = [cell](std::int64_t offset) {
    const std::int64_t t = offset * 256 / cell;
    return t * t * (3 * 256 - 2 * t) / (256 * 256);
  };
  const std::int64_t wx = ease(x - gx * cell);
  const std::int64_t wy = ease(y - gy * cell);
  auto corner = [seed](std::int64_t cx, std::int64_t cy) {
    return static_cast<std::int64_t>(
        Hash(static_cast<std::uint32_t>(cx), static_cast<std::uint32_t>(cy), seed) >> 24);
  };
  const std::int64_t top = corner(gx, gy) * (256 - wx) + corner(gx + 1, gy) * wx;
  const std::int64_t bottom = corner(gx, gy + 1) * (256 - wx) + corner(gx + 1, gy + 1) * wx;
  return static_cast<int>((top * (256 - wy) + bottom * wy) / (256 * 256));
}

std::int64_t FloorDiv(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t q = numerator / denominator;
  // For -1 / 8 the built-in quotient is 0 with a remainder, and the signs differ, so it drops to
  // -1.
  if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --q;
  return q;
}

}  // namespace samples
