/*
 * Turns an X error into a decision on how serious it is and a text such as "BadMatch on PutImage".
 * The decision rests on the request that failed, and for the focus also on the error code. The
 * server assigns the shared memory extension's numbers at run time, so the caller passes them in,
 * with 0 for an absent extension.
 */
#include "harbor/display/xcb/XcbErrors.h"

#include <array>
#include <string_view>

namespace harbor {

namespace {

// The core protocol's major opcodes of the requests the display sends.
enum : std::uint8_t {
  kCreateWindow = 1,
  kSetInputFocus = 42,
  kCreateGC = 55,
  kPutImage = 72,
};

std::string RequestName(std::uint8_t major, std::uint16_t minor, std::uint8_t shm_major) {
  static constexpr std::array<std::pair<std::uint8_t, std::string_view>, 16> kCore{{
      {1, "CreateWindow"}, {2, "ChangeWindowAttributes"}, {3, "GetWindowAttributes"},
      {4, "DestroyWindow"}, {8, "MapWindow"}, {10, "UnmapWindow"}, {12, "ConfigureWindow"},
      {16, "InternAtom"}, {18, "ChangeProperty"}, {20, "GetProperty"}, {25, "SendEvent"},
      {40, "TranslateCoordinates"}, {42, "SetInputFocus"}, {55, "CreateGC"}, {60, "FreeGC"},
      {72, "PutImage"}}};
  // Within the extension the minor opcode picks the request: 3 gives "ShmPutImage", 8 gives
  // "MIT-SHM request 8".
  if (shm_major && major == shm_major) {
    static constexpr std::array<std::string_view, 8> kShm{
        "ShmQueryVersion", "ShmAttach", "ShmDetach", "ShmPutImage",
        "ShmGetImage",     "ShmCreatePixmap", "ShmAttachFd", "ShmCreateSegment"};
    return minor < kShm.size() ? std::string(kShm[minor]) : "MIT-SHM request " + std::to_string(minor);
  }
  for (const auto& [code, name] : kCore)
    if (code == major) return std::string(name);
  // An unlisted request keeps both numbers, as in "request 130.2".
  return "request " + std::to_string(major) + "." + std::to_string(minor);
}

std::string ErrorName(std::uint8_t code, std::uint8_t shm_first_error) {
  // Indexed by error code; the empty first entry keeps 8 at "BadMatch".
  static constexpr std::array<std::string_view, 18> kCore{
      "",          "BadRequest", "BadValue",     "BadWindow", "BadPixmap",  "BadAtom",
      "BadCursor", "BadFont",    "BadMatch",     "BadDrawable", "BadAccess", "BadAlloc",
      "BadColor",  "BadGC",      "BadIDChoice",  "BadName",   "BadLength",  "BadImplementation"};
  if (code > 0 && code < kCore.size()) return std::string(kCore[code]);
  if (shm_first_error && code == shm_first_error) return "BadShmSeg";
  return "error " + std::to_string(code);
}

}  // namespace

ErrorMeaning MeaningOf(const xcb_generic_error_t& error, std::uint8_t shm_major) {
  switch (error.major_code) {
    case kSetInputFocus:
      // The window may be unmapped (BadMatch) or destroyed (BadWindow) before the server handles
      // the request.
      return error.error_code == XCB_MATCH || error.error_code == XCB_WINDOW
                 ? ErrorMeaning::Harmless
                 : ErrorMeaning::Unexpected;
    case kCreateWindow:
    case kCreateGC:
    case kPutImage:
      return ErrorMeaning::CannotDraw;
    default:
      // Without the zero test, an absent extension would match an error whose major opcode is 0.
      return shm_major && error.major_code == shm_major ? ErrorMeaning::CannotDraw
                                                        : ErrorMeaning::Unexpected;
  }
}

std::string DescribeError(const xcb_generic_error_t& error, std::uint8_t shm_major,
                          std::uint8_t shm_first_error) {
  return ErrorName(error.error_code, shm_first_error) + " on " +
         RequestName(error.major_code, error.minor_code, shm_major);
}

}  // namespace harbor
