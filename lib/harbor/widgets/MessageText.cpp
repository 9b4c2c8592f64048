#include "harbor/widgets/MessageText.h"

namespace harbor {

std::string MessageBoxText(const std::string& message) {
  if (message.empty()) return message;
  // Every byte of a UTF-8 multi-byte character is 0x80 or more, so the last
  // byte, taken unsigned, compares with '.' as the last character's code.
  const auto last = static_cast<unsigned char>(message.back());
  return last > static_cast<unsigned char>('.') ? message + "." : message;
}

}  // namespace harbor
