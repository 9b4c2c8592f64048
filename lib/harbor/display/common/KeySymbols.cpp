/*
 * Folds keyboard symbols into the few keys the layer tells apart; the rest become Key::Other.
 */
#include "harbor/display/common/KeySymbols.h"

#include <xkbcommon/xkbcommon-keysyms.h>

namespace harbor {

Key KeyOfSymbol(std::uint32_t symbol) {
  switch (symbol) {
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter:
      return Key::Enter;
    case XKB_KEY_space:
      return Key::Space;
    case XKB_KEY_Escape:
      return Key::Escape;
    case XKB_KEY_Tab:
    // Shift+Tab commonly arrives as this symbol, so without it Tab would be lost while Shift is
    // held.
    case XKB_KEY_ISO_Left_Tab:
      return Key::Tab;
    case XKB_KEY_Left:
      return Key::Left;
    case XKB_KEY_Right:
      return Key::Right;
    case XKB_KEY_Up:
      return Key::Up;
    case XKB_KEY_Down:
      return Key::Down;
    case XKB_KEY_F4:
      return Key::F4;
    default:
      return Key::Other;
  }
}

}  // namespace harbor
