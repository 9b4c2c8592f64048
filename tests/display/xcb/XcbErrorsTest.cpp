// What each X error on one of our requests means, and how it is named on
// stderr.
#include <gtest/gtest.h>

#include "harbor/display/xcb/XcbErrors.h"

namespace harbor {
namespace {

// An X server assigns an extension's major opcode and first error code when it runs, so both
// functions under test take them as arguments. These values only have to agree with the table
// below.
constexpr std::uint8_t kShmMajor = 130;
constexpr std::uint8_t kShmFirstError = 128;

// The braces zero the fields not set here. Core requests have no minor opcode, so it defaults to
// 0.
xcb_generic_error_t Error(std::uint8_t code, std::uint8_t major, std::uint16_t minor = 0) {
  xcb_generic_error_t error{};
  error.error_code = code;
  error.major_code = major;
  error.minor_code = minor;
  return error;
}

TEST(XcbErrors, DrawingErrorsEndTheProgramAndAGoneWindowsFocusDoesNot) {
  struct Case {
    xcb_generic_error_t error;
    ErrorMeaning meaning;
    const char* described;
  };
  // The meaning depends on the error and the request together: BadMatch is CannotDraw on PutImage
  // but Harmless on SetInputFocus, where BadValue is Unexpected. What has no known name is
  // described by its numbers, as in the last case.
  const Case cases[] = {
      {Error(XCB_MATCH, 72), ErrorMeaning::CannotDraw, "BadMatch on PutImage"},
      {Error(XCB_ALLOC, 1), ErrorMeaning::CannotDraw, "BadAlloc on CreateWindow"},
      {Error(XCB_ACCESS, kShmMajor, 6), ErrorMeaning::CannotDraw, "BadAccess on ShmAttachFd"},
      {Error(kShmFirstError, kShmMajor, 3), ErrorMeaning::CannotDraw, "BadShmSeg on ShmPutImage"},
      {Error(XCB_MATCH, 42), ErrorMeaning::Harmless, "BadMatch on SetInputFocus"},
      {Error(XCB_WINDOW, 42), ErrorMeaning::Harmless, "BadWindow on SetInputFocus"},
      {Error(XCB_VALUE, 42), ErrorMeaning::Unexpected, "BadValue on SetInputFocus"},
      {Error(XCB_ATOM, 18), ErrorMeaning::Unexpected, "BadAtom on ChangeProperty"},
      {Error(200, 151, 2), ErrorMeaning::Unexpected, "error 200 on request 151.2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeaningOf(c.error, kShmMajor), c.meaning) << c.described;
    EXPECT_EQ(DescribeError(c.error, kShmMajor, kShmFirstError), c.described);
  }
}

TEST(XcbErrors, WithoutMitShmNoRequestIsTakenForOneOfItsOwn) {
  const xcb_generic_error_t error = Error(XCB_ACCESS, kShmMajor, 6);
  // A major opcode of 0 stands for the extension's absence, so 130 is no longer known. BadAccess
  // is a core error and keeps its name.
  EXPECT_EQ(MeaningOf(error, 0), ErrorMeaning::Unexpected);
  EXPECT_EQ(DescribeError(error, 0, 0), "BadAccess on request 130.6");
}

}  // namespace
}  // namespace harbor
