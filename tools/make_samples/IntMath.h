#pragma once

#include <cstdint>

// Integer-only helpers: the pictures must come out byte-identical on every
// machine and compiler, which floating-point library calls don't promise.
namespace samples {

// Angles are in 1/kTurn of a full turn; sines are scaled to kOne.
inline constexpr int kTurn = 1024;
inline constexpr int kOne = 4096;

// Bhaskara's rational approximation, within 0.2% of kOne everywhere.
int Sine(std::int64_t angle);
inline int Cosine(std::int64_t angle) {
  return Sine(angle + kTurn / 4);
}

// A well-mixed 32-bit hash of a position: noise that depends on nothing but
// its arguments.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

// Smooth noise in 0..255, varying over about `cell` pixels.
int ValueNoise(int x, int y, int cell, std::uint32_t seed);

// Rounds towards minus infinity, unlike the built-in division.
std::int64_t FloorDiv(std::int64_t numerator, std::int64_t denominator);

}  // namespace samples
