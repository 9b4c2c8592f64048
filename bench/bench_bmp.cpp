// Decoding BMP pictures from memory, every format at a few sizes. Each
// decode also reports "copies": its time over that of a plain memcpy of the
// same pixel bytes into a buffer in use, timed in the same run; and
// "fresh_copies": the same against a memcpy into memory just allocated, which
// is what a new picture gets. The 24- and 32-bit paths are meant to stay
// within 3 copies.
//
// Loading a 24-bit picture from a file, alone or followed by 3 GiB of other
// data (sparse: it takes no disk), reports "of_decode": its time over that of
// decoding the same bytes from memory (the rest is reading from the page
// cache). The data after the picture is never read, so both loads take the
// same time.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "harbor/bmp/LoadPicture.h"
#include "harbor/graphics/Bitmap.h"
#include "support/BmpWriter.h"

namespace {

using harbor::testing::BmpLayout;
using Bytes = std::vector<std::uint8_t>;

// Both sides of the ratio are timed in this thread's CPU time, so that other
// programs sharing the machine don't weigh on one side only.
double ThreadNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

enum class Format { Bits1, Bits4, Bits8, Bits16, Fields16, Bits24, Bits32, Fields32, Rle8, Rle4 };

struct Encoded {
  Bytes file;
  std::size_t pixel_bytes = 0;
};

// Runs of 1 to 16 equal pixels, as a photograph's flat areas would give.
std::uint32_t Value(int x, int y, std::uint32_t mask) {
  const std::uint32_t run = std::uint32_t(x / (1 + (y % 16))) * 2654435761u + std::uint32_t(y) * 40503u;
  return (run ^ (run >> 13)) & mask;
}

// Encoded runs only, at most 255 pixels each, one end of line per row.
Bytes RunLengthRows(int side, int bits) {
  Bytes out;
  const std::uint32_t mask = (1u << bits) - 1;
  for (int y = side - 1; y >= 0; --y) {
    int x = 0;
    while (x < side) {
      const std::uint32_t value = Value(x, y, mask);
      int length = 1;
      while (x + length < side && length < 255 && Value(x + length, y, mask) == value) ++length;
      out.push_back(std::uint8_t(length));
      out.push_back(std::uint8_t(bits == 4 ? value * 0x11 : value));
      x += length;
    }
    out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  return out;
}

Encoded Encode(Format format, int side) {
  static constexpr int kBits[] = {1, 4, 8, 16, 16, 24, 32, 32, 8, 4};
  const int bits = kBits[int(format)];
  BmpLayout layout;
  layout.width = side;
  layout.height = side;
  layout.bits_per_pixel = std::uint16_t(bits);
  if (bits <= 8) layout.color_table.assign(std::size_t(1) << bits, 0x336699);
  if (format == Format::Fields16) layout.masks = {{0xF800, 0x07E0, 0x001F}};
  if (format == Format::Fields32) layout.masks = {{0x000000FF, 0x0000FF00, 0x00FF0000}};
  if (format == Format::Fields16 || format == Format::Fields32) layout.compression = 3;

  if (format == Format::Rle8 || format == Format::Rle4) {
    layout.compression = format == Format::Rle8 ? 1 : 2;
    layout.pixels = RunLengthRows(side, bits);
  } else {
    const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    std::vector<std::uint32_t> values(std::size_t(side) * std::size_t(side));
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) values[std::size_t(y) * std::size_t(side) + std::size_t(x)] = Value(x, y, mask);
    layout.pixels = harbor::testing::PackRows(bits, side, values);
  }
  return {harbor::testing::BuildBmp(layout), layout.pixels.size()};
}

// Nanoseconds for one memcpy of the given number of bytes, measured over
// enough copies to take a few tens of milliseconds.
double CopyNanoseconds(std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 0x5A);
  std::vector<std::uint8_t> to(bytes);
  std::memcpy(to.data(), from.data(), bytes);
  std::size_t copies = 0;
  const double start = ThreadNanoseconds();
  double elapsed = 0;
  do {
    for (int i = 0; i < 16; ++i) {
      std::memcpy(to.data(), from.data(), bytes);
      benchmark::ClobberMemory();
    }
    copies += 16;
    elapsed = ThreadNanoseconds() - start;
  } while (elapsed < 30e6);
  return elapsed / double(copies);
}

// The same into memory just allocated, as a new picture's is: the first
// touch of fresh pages can cost more than the copy itself.
double FreshCopyNanoseconds(std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 0x5A);
  std::size_t copies = 0;
  const double start = ThreadNanoseconds();
  double elapsed = 0;
  do {
    for (int i = 0; i < 16; ++i) {
      const std::unique_ptr<std::uint8_t[]> to(new std::uint8_t[bytes]);
      std::memcpy(to.get(), from.data(), bytes);
      benchmark::DoNotOptimize(to.get());
      benchmark::ClobberMemory();
    }
    copies += 16;
    elapsed = ThreadNanoseconds() - start;
  } while (elapsed < 30e6);
  return elapsed / double(copies);
}

void BM_Decode(benchmark::State& state, Format format) {
  const int side = int(state.range(0));
  const Encoded encoded = Encode(format, side);
  const double start = ThreadNanoseconds();
  // A new picture each time, as the programs load theirs.
  for (auto _ : state) {
    harbor::TBitmap picture;
    harbor::LoadFromBytes(picture, encoded.file);
    benchmark::DoNotOptimize(picture.PixelData().data());
  }
  const double decode_ns = (ThreadNanoseconds() - start) / double(state.iterations());
  state.SetItemsProcessed(std::int64_t(state.iterations()) * side * side);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(encoded.pixel_bytes));
  state.counters["copies"] = decode_ns / CopyNanoseconds(encoded.pixel_bytes);
  state.counters["fresh_copies"] = decode_ns / FreshCopyNanoseconds(encoded.pixel_bytes);
}

// Nanoseconds for one decode of the file's bytes from memory, measured as
// the copies are.
double DecodeNanoseconds(const Bytes& file) {
  std::size_t decodes = 0;
  const double start = ThreadNanoseconds();
  double elapsed = 0;
  do {
    harbor::TBitmap picture;
    harbor::LoadFromBytes(picture, file);
    benchmark::DoNotOptimize(picture.PixelData().data());
    ++decodes;
    elapsed = ThreadNanoseconds() - start;
  } while (elapsed < 30e6);
  return elapsed / double(decodes);
}

enum class Tail { None, ThreeGigabytes };

void BM_LoadFile(benchmark::State& state, Tail tail) {
  const int side = int(state.range(0));
  const Encoded encoded = Encode(Format::Bits24, side);
  std::string name = (std::filesystem::temp_directory_path() / "bench_bmp-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    state.SkipWithError("cannot make a temporary file");
    return;
  }
  ::close(fd);
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(encoded.file.data()), std::streamsize(encoded.file.size()));
  if (tail == Tail::ThreeGigabytes) std::filesystem::resize_file(name, std::uintmax_t(3) << 30);
  const double start = ThreadNanoseconds();
  for (auto _ : state) {
    harbor::TBitmap picture;
    harbor::LoadFromFile(picture, name);
    benchmark::DoNotOptimize(picture.PixelData().data());
  }
  const double load_ns = (ThreadNanoseconds() - start) / double(state.iterations());
  std::filesystem::remove(name);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(encoded.pixel_bytes));
  state.counters["of_decode"] = load_ns / DecodeNanoseconds(encoded.file);
}

void BM_Memcpy(benchmark::State& state) {
  const std::size_t bytes = std::size_t(state.range(0)) * std::size_t(state.range(0)) * 3;
  std::vector<std::uint8_t> from(bytes, 0x5A);
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

#define SEA_DECODE_BENCHMARK(format) \
  BENCHMARK_CAPTURE(BM_Decode, format, Format::format)->Arg(64)->Arg(512)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond)

SEA_DECODE_BENCHMARK(Bits1);
SEA_DECODE_BENCHMARK(Bits4);
SEA_DECODE_BENCHMARK(Bits8);
SEA_DECODE_BENCHMARK(Bits16);
SEA_DECODE_BENCHMARK(Fields16);
SEA_DECODE_BENCHMARK(Bits24);
SEA_DECODE_BENCHMARK(Bits32);
SEA_DECODE_BENCHMARK(Fields32);
SEA_DECODE_BENCHMARK(Rle8);
SEA_DECODE_BENCHMARK(Rle4);
BENCHMARK_CAPTURE(BM_LoadFile, Alone, Tail::None)->Arg(512)->Arg(2048)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadFile, WithThreeGigabytesAfter, Tail::ThreeGigabytes)
    ->Arg(512)
    ->Arg(2048)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(64)->Arg(512)->Arg(2048)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
