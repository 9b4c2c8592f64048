#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "harbor/display/headless/HeadlessDisplay.h"

namespace record {

// Writes every frame the program's main window presents on a headless
// display as a PPM picture of its client area, frame-00000.ppm onwards, and
// lists them with the virtual time of each in frames.txt ("<file> <ms>" a
// line). A window owned by another is the failure message box: it is
// noted, not written.
class FrameRecorder {
 public:
  FrameRecorder(harbor::HeadlessDisplay& display, std::filesystem::path folder);
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;
  ~FrameRecorder();

  // Writes frames.txt; throws harbor::EFOpenError when it cannot.
  void WriteList() const;

  int Frames() const { return int(list_.size()); }
  bool BoxShown() const { return box_shown_; }

 private:
  void Write(const harbor::HeadlessDisplay::WindowState& state);

  harbor::HeadlessDisplay& display_;
  std::filesystem::path folder_;
  std::vector<std::string> list_;
  bool box_shown_ = false;
};

}  // namespace record
