#include "BmpWideRows.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace harbor::bmp {
namespace {

// The file is little-endian; so are the machines we build for, which lets
// a row be read a word at a time.
static_assert(std::endian::native == std::endian::little);

std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Four pixels are twelve bytes: three word loads instead of twelve byte
// loads.
void Row24Portable(const std::uint8_t* src, Pixel* dst, int width) {
  int x = 0;
  for (; x + 4 <= width; x += 4, src += 12) {
    const std::uint32_t w0 = Load32(src);
    const std::uint32_t w1 = Load32(src + 4);
    const std::uint32_t w2 = Load32(src + 8);
    dst[x] = w0 & 0x00FFFFFF;
    dst[x + 1] = (w0 >> 24) | ((w1 & 0xFFFF) << 8);
    dst[x + 2] = (w1 >> 16) | ((w2 & 0xFF) << 16);
    dst[x + 3] = w2 >> 8;
  }
  for (; x < width; ++x, src += 3) dst[x] = PixelFromRGB(src[2], src[1], src[0]);
}

// Blue, green, red, unused: the pixel order of our pictures already.
void Row32Portable(const std::uint8_t* src, Pixel* dst, int width) {
  for (int x = 0; x < width; ++x, src += 4) dst[x] = Load32(src) & 0x00FFFFFF;
}

#if defined(__x86_64__)

// One shuffle spreads four 3-byte pixels over four words, zeroing the top
// bytes. A 16-byte load reads 4 bytes past the 12 it uses, so the vector
// loop stops while at least two pixels of the row are left.
__attribute__((target("ssse3"))) void Row24Ssse3(const std::uint8_t* src, Pixel* dst, int width) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  int x = 0;
  for (; x + 10 <= width; x += 8, src += 24) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 12));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_shuffle_epi8(a, spread));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_shuffle_epi8(b, spread));
  }
  Row24Portable(src, dst + x, width - x);
}

// SSE2 is part of every x86-64 processor.
void Row32Sse2(const std::uint8_t* src, Pixel* dst, int width) {
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  int x = 0;
  for (; x + 8 <= width; x += 8, src += 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_and_si128(a, colour));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_and_si128(b, colour));
  }
  Row32Portable(src, dst + x, width - x);
}

#endif

}  // namespace

WideRowDecoder Row24Decoder() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("ssse3")) return Row24Ssse3;
#endif
  return Row24Portable;
}

WideRowDecoder Row32Decoder() {
#if defined(__x86_64__)
  return Row32Sse2;
#else
  return Row32Portable;
#endif
}

}  // namespace harbor::bmp
