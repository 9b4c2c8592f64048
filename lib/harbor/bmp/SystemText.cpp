#include "SystemText.h"

#include <string.h>

namespace harbor::bmp {
namespace {

// strerror_r comes in two forms, picked by the C library's feature macros:
// the GNU one returns the text, the POSIX one fills the buffer.
[[maybe_unused]] const char* TextOf(const char* returned, const char*) { return returned; }
[[maybe_unused]] const char* TextOf(int returned, const char* buffer) {
  return returned == 0 ? buffer : "Unknown error";
}

bool IsTrailingJunk(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code <= ' ' || code == 0x7F || c == '.';
}

}  // namespace

std::string SystemErrorText(int error) {
  char buffer[256] = {};
  std::string text = TextOf(strerror_r(error, buffer, sizeof buffer), buffer);
  while (!text.empty() && IsTrailingJunk(text.back())) text.pop_back();
  return text;
}

}  // namespace harbor::bmp
