#pragma once

#include "display/screen/DesktopProbe.h"

namespace harbor::testing {

// The X server of tests/e2e/with-xvfb.sh, with or without its window
// manager, through the X tools: xprop, xwininfo, xwd, xdotool, wmctrl.
class XDesktopProbe final : public DesktopProbe {
 public:
  explicit XDesktopProbe(bool window_manager) : window_manager_(window_manager) {}

  std::vector<std::string> Titles() override;
  std::string AppId(const DesktopWindow& window) override;
  bool Focused(const DesktopWindow& window) override;
  TSize ShownSize(const DesktopWindow& window) override;
  Screenshot Capture(const DesktopWindow& window) override;
  // A box is a dialog (_NET_WM_WINDOW_TYPE) transient for its owner
  // (WM_TRANSIENT_FOR).
  Ownership OwnershipOf(const DesktopWindow& box, const DesktopWindow& owner) override;
  // WM_NORMAL_HINTS.
  std::optional<SizeLimits> Limits(const DesktopWindow& window) override;
  bool Shows(const DesktopWindow& window) override;
  int WindowsListed() override;
  TSize ScreenSize() override;

  void MovePointer(const DesktopWindow& window, int x, int y) override;
  void Click(MouseButton button) override;
  void Wheel(int notches) override;
  std::unique_ptr<ChildProcess> Type(const KeyChord& keys) override;
  void Focus(const DesktopWindow& window) override;
  // Through the window manager (_NET_CLOSE_WINDOW); there is none to ask
  // without one.
  bool AskToClose(const DesktopWindow& window) override;
  // A window manager's answer to _NET_MOVERESIZE_WINDOW comes when it
  // comes, with no word when it refused: what the window asked for (its
  // limits) is checked instead.
  bool AskToResize(const DesktopWindow&, TSize) override { return false; }

 private:
  bool window_manager_;
};

}  // namespace harbor::testing
