/*
 * Turns a described font height into an em size with 64-bit integer arithmetic, the sign choosing
 * the rule.
 */
#include "harbor/text/FontSize.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

constexpr std::int64_t kDefaultCharacterHeight = 11;
constexpr std::int64_t kEmUnits = 2048;
constexpr std::int64_t kCellUnits = 2288;

std::int64_t ScaledRounded(std::int64_t height, std::int64_t ppi) {
  return (height * ppi + kDesignPixelsPerInch / 2) / kDesignPixelsPerInch;
}

}  // namespace

int FontPixelSize(int described_height, int pixels_per_inch) {
  if (pixels_per_inch <= 0)
    throw Exception("Invalid pixels per inch: " + std::to_string(pixels_per_inch));
  const std::int64_t ppi = pixels_per_inch;
  if (described_height == 0) return int(ScaledRounded(kDefaultCharacterHeight, ppi));
  // Widened before negating, as the lowest int has no positive counterpart.
  if (described_height < 0) return int(ScaledRounded(-std::int64_t(described_height), ppi));
  // 13 at 120 gives 3194880 / 219648, cut to 14.
  const std::int64_t em =
      std::int64_t(described_height) * ppi * kEmUnits / (kDesignPixelsPerInch * kCellUnits);
  // A height of 1 at 96 comes to 0, which is raised to 1.
  return int(std::max<std::int64_t>(em, 1));
}

}  // namespace harbor
