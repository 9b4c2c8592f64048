#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "Unit1.h"
#include "harbor/display/headless/HeadlessDisplay.h"
#include "support/BmpWriter.h"
#include "support/ScreenCheck.h"
#include "support/TempDir.h"
#include "support/TestDisplay.h"

namespace harbor::testing {

using namespace std::chrono_literals;

// A picture given by a function of the place, so a test can say what any
// pixel must be without drawing anything.
struct PixelPicture {
  int Width = 0;
  int Height = 0;
  std::function<Pixel(int, int)> At;

  std::vector<std::uint32_t> Pixels() const {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) pixels.push_back(At(x, y));
    return pixels;
  }
};

constexpr Pixel kKey = 0x00FFFFFF;
constexpr Pixel kNearKey = 0x00FFFFFE;
constexpr Pixel kFace = 0x00D4D0C8;

inline PixelPicture Sea(int width = 327, int height = 245) {
  return {width, height, [](int x, int y) {
            return PixelFromRGB(std::uint8_t(x * 3), std::uint8_t(y * 5), std::uint8_t(40 + x + y));
          }};
}

// A ship on a ground of the key colour, with portholes of the key colour in
// its body and a stripe of a colour one step from it.
inline PixelPicture Ship(int width = 20, int height = 10) {
  return {width, height, [](int x, int y) -> Pixel {
            if (y < 2 || x < 1 || y >= 8) return kKey;
            if (y == 4 && x % 4 == 2) return kKey;
            if (y == 6) return kNearKey;
            return PixelFromRGB(std::uint8_t(200 - x), 20, std::uint8_t(10 * y));
          }};
}

// seablit in a folder of its own, on a headless display.
class SeablitRun {
 public:
  explicit SeablitRun(HeadlessDisplay::Options options = {}) : display(ForTest(options)) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
  }
  ~SeablitRun() { std::filesystem::current_path(previous_); }

  void WritePicture(const std::string& name, const PixelPicture& picture) {
    WriteBmp24(folder / name, picture.Width, picture.Height, picture.Pixels());
  }
  void WriteBytes(const std::string& name, std::span<const std::uint8_t> bytes) {
    testing::WriteBytes(folder / name, bytes);
  }
  void WriteScene(const PixelPicture& sea, const PixelPicture& ship) {
    WritePicture("sea.bmp", sea);
    WritePicture("ship.bmp", ship);
  }

  TForm1& Start() {
    application.emplace(display, "/usr/local/bin/seablit");
    application->OnMessageShown = [this](const std::string& text) { Messages.push_back(text); };
    form = &application->CreateForm<TForm1>();
    return *form;
  }
  int RunUntil(Milliseconds end, ShowState start = ShowState::Normal) {
    display.EndAt(end);
    return application->Run(start);
  }
  // Runs a check after each tick and its repaint, until it says stop.
  void AfterEachTick(std::function<bool(int tick)> check,
                     std::source_location where = std::source_location::current()) {
    testing::AfterEachTick(display, 50ms, std::move(check), where);
  }
  const TBitmap& Screen() const { return display.Window(form->Handle()).Screen; }

  TempDir folder;
  HeadlessDisplay display;
  std::optional<TApplication> application;
  TForm1* form = nullptr;
  std::vector<std::string> Messages;

 private:
  std::filesystem::path previous_;
};

// What the window must show: the sea with the ship over it at ship_x, white
// where the sea picture ends, inside Image1; the window's face elsewhere.
inline Pixel ExpectedPixel(const PixelPicture& sea, const PixelPicture& ship, TRect image,
                           int ship_x, int x, int y) {
  if (!image.Contains(x, y)) return kFace;
  const int ax = x - image.Left;
  const int ay = y - image.Top;
  const int sx = ax - ship_x;
  const int sy = ay - 100;
  if (sx >= 0 && sx < ship.Width && sy >= 0 && sy < ship.Height && ship.At(sx, sy) != kKey)
    return ship.At(sx, sy);
  if (ax < sea.Width && ay < sea.Height) return sea.At(ax, ay);
  return kWhitePixel;
}

}  // namespace harbor::testing
