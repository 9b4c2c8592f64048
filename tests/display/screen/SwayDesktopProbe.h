#pragma once

#include <memory>

#include "display/screen/DesktopProbe.h"

namespace harbor::testing {

// The sway of tests/e2e/with-sway.sh, through sway's own tools: its tree
// of windows (swaymsg -t get_tree) for titles, application ids, the focus
// and places; grim for pixels; wtype for keys; swaymsg's commands to close
// and resize; and, as the compositor has no input devices, a pointer of
// our own (tests/e2e/virtual_pointer), there from the start, so that the
// display under test finds it on the seat as it opens.
//
// sway's units are the layer's; an output has its scale of pixels to a
// unit each way, in which grim's screenshots and the virtual pointer's
// places are.
class SwayDesktopProbe final : public DesktopProbe {
 public:
  SwayDesktopProbe();
  ~SwayDesktopProbe() override;

  std::vector<std::string> Titles() override;
  std::string AppId(const DesktopWindow& window) override;
  bool Focused(const DesktopWindow& window) override;
  TSize ShownSize(const DesktopWindow& window) override;
  Screenshot Capture(const DesktopWindow& window) override;
  // sway's tree does not say which window is whose; and as every window
  // floats under tests/e2e/with-sway.sh, that a box floats says nothing
  // of its owner either.
  Ownership OwnershipOf(const DesktopWindow&, const DesktopWindow&) override {
    return Ownership::CannotTell;
  }
  // Nor what size a window asked for.
  std::optional<SizeLimits> Limits(const DesktopWindow&) override { return std::nullopt; }
  bool Shows(const DesktopWindow& window) override;
  int WindowsListed() override;
  TSize ScreenSize() override;

  void MovePointer(const DesktopWindow& window, int x, int y) override;
  void Click(MouseButton button) override;
  void Wheel(int notches) override;
  std::unique_ptr<ChildProcess> Type(const KeyChord& keys) override;
  void Focus(const DesktopWindow& window) override;
  bool AskToClose(const DesktopWindow& window) override;
  bool AskToResize(const DesktopWindow& window, TSize size) override;

 private:
  struct Found;
  Found Find(const DesktopWindow& window);
  void Point(const std::string& command);

  int scale_;
  std::unique_ptr<ChildProcess> pointer_;
};

}  // namespace harbor::testing
