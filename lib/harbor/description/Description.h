#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "harbor/core/Exceptions.h"

namespace harbor {

// A window description, as read from its text. The text is indented lines:
//
//   # A comment.
//   Form1: TForm1            an object: its name and class
//     Caption = "Title"      a setting: a number, a "string" or a name
//     OnClose = FormClose    an event bound to a handler by name
//     Image1: TImage         an object inside the one above
//       Left = 8
//
// An object holds the settings and objects indented below it.
struct DescriptionValue {
  enum class Kind { Integer, String, Identifier };
  Kind Type = Kind::Integer;
  std::int64_t Integer = 0;
  std::string Text;  // the string's contents or the name
};

struct DescriptionSetting {
  std::string Key;
  DescriptionValue Value;
  int Line = 0;
};

struct DescriptionObject {
  std::string Name;
  std::string ClassName;
  int Line = 0;
  std::vector<DescriptionSetting> Settings;
  std::vector<DescriptionObject> Children;
};

struct Description {
  std::string FileName;
  DescriptionObject Root;
};

// Throws DescriptionError for what it cannot read.
Description ParseDescription(std::string_view text, std::string file_name);

// The error for what is wrong at a line of a description:
// EDescriptionError "<file>:<line>: <what is wrong>".
EDescriptionError DescriptionError(std::string_view file_name, int line, const std::string& what);

}  // namespace harbor
