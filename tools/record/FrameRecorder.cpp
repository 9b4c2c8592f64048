/*
 * Hooks a headless display's OnPresent callback and turns each present of an unowned window into a
 * PPM file and a line in list_, whose length also numbers the next frame. WriteList saves those
 * lines separately, after the run.
 */
#include "FrameRecorder.h"

#include <cstdio>
#include <fstream>

#include "PpmWriter.h"
#include "harbor/core/Exceptions.h"

namespace record {

FrameRecorder::FrameRecorder(harbor::HeadlessDisplay& display, std::filesystem::path folder)
    : display_(display), folder_(std::move(folder)) {
  display_.OnPresent = [this](harbor::WindowHandle,
                              const harbor::HeadlessDisplay::WindowState& state) {
    if (state.Params.Owner != 0)
      box_shown_ = true;
    else
      Write(state);
  };
}

FrameRecorder::~FrameRecorder() {
  // The callback holds `this`, so it must go before the recorder does; the display therefore has
  // to outlive the recorder.
  display_.OnPresent = nullptr;
}

void FrameRecorder::Write(const harbor::HeadlessDisplay::WindowState& state) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%05d.ppm", Frames());
  bmpcheck::WritePpm((folder_ / name).string(), state.Screen.Width(), state.Screen.Height(),
                     state.Screen.PixelData());
  list_.push_back(std::string(name) + ' ' + std::to_string(display_.Elapsed().count()));
}

void FrameRecorder::WriteList() const {
  const std::filesystem::path path = folder_ / "frames.txt";
  std::ofstream out(path, std::ios::trunc);
  for (const std::string& line : list_) out << line << '\n';
  // Closing flushes the buffer, so the check below also sees a failure in the last write.
  out.close();
  if (!out) throw harbor::EFOpenError("Cannot write \"" + path.string() + "\"");
}

}  // namespace record
