/*
 * Turns an indented window description into a tree in two passes: the text is first cut into
 * numbered, trimmed lines, then a recursive descent over those lines builds the objects. A shared
 * index moves forward through the lines as objects are read, and indentation alone decides where
 * an object ends. The first error ends the parse with an exception that carries the file name and
 * line. The intermediate lines only view the input, while the finished tree owns copies of its
 * strings.
 */
#include "harbor/description/Description.h"

#include <cctype>
#include <charconv>

#include "harbor/core/Exceptions.h"

namespace harbor {

namespace {

struct Line {
  int Number;
  int Indent;
  std::string_view Text;  // without indent and trailing blanks
};

class Parser {
 public:
  Parser(std::string_view text, std::string file_name)
      : text_(text), file_name_(std::move(file_name)) {}

  Description Parse();

 private:
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw DescriptionError(file_name_, line, what);
  }
  std::vector<Line> SplitLines() const;
  DescriptionObject ParseObject(const std::vector<Line>& lines, std::size_t& at);
  DescriptionObject ParseHeader(const Line& line) const;
  DescriptionSetting ParseSetting(const Line& line) const;
  DescriptionValue ParseValue(int line, std::string_view text) const;
  std::string ParseString(int line, std::string_view text) const;

  std::string_view text_;
  std::string file_name_;
};

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// A name can't start with a digit, which lets ParseValue try names before numbers. Dots count as
// name characters, so Font.Name is one key.
bool IsName(std::string_view s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (char c : s)
    if (!IsNameChar(c)) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

std::vector<Line> Parser::SplitLines() const {
  std::vector<Line> lines;
  int number = 0;
  std::size_t start = 0;
  // Runs up to and including text_.size(), so a last line without a newline is still read; start
  // then becomes size + 1 and ends the loop. A final newline yields one extra blank line, which is
  // dropped.
  while (start <= text_.size()) {
    const std::size_t end = std::min(text_.find('\n', start), text_.size());
    std::string_view raw = text_.substr(start, end - start);
    ++number;
    start = end + 1;
    int indent = 0;
    while (indent < int(raw.size()) && raw[std::size_t(indent)] == ' ') ++indent;
    // Tested before blank and comment lines are skipped, so a tab in their indent is refused too.
    if (indent < int(raw.size()) && raw[std::size_t(indent)] == '\t')
      Fail(number, "indent with spaces, not tabs");
    const std::string_view text = Trim(raw);
    if (text.empty() || text.front() == '#') continue;
    lines.push_back({number, indent, text});
  }
  return lines;
}

Description Parser::Parse() {
  const std::vector<Line> lines = SplitLines();
  if (lines.empty()) Fail(1, "the description is empty");
  std::size_t at = 0;
  if (lines[0].Indent != 0) Fail(lines[0].Number, "the first object must not be indented");
  Description description{file_name_, ParseObject(lines, at)};
  // ParseObject stops at the first line no deeper than the root's header, so a leftover line is
  // another one at indent 0.
  if (at < lines.size()) Fail(lines[at].Number, "only one top-level object is allowed");
  return description;
}

// Reads the object whose header is at lines[at] and leaves at on the first line not below it, so
// the caller goes on from there.
DescriptionObject Parser::ParseObject(const std::vector<Line>& lines, std::size_t& at) {
  const Line& header = lines[at++];
  DescriptionObject object = ParseHeader(header);
  int body_indent = -1;
  while (at < lines.size() && lines[at].Indent > header.Indent) {
    const Line& line = lines[at];
    if (body_indent < 0) body_indent = line.Indent;
    // The first body line sets the indent for the whole body. After a header at 0 and a body at 4,
    // a line at 2 is still inside the object but doesn't match, so it fails.
    if (line.Indent != body_indent) Fail(line.Number, "inconsistent indentation");
    if (line.Text.find('=') != std::string_view::npos) {
      object.Settings.push_back(ParseSetting(line));
      ++at;
    } else {
      object.Children.push_back(ParseObject(lines, at));
    }
  }
  return object;
}

DescriptionObject Parser::ParseHeader(const Line& line) const {
  const std::size_t colon = line.Text.find(':');
  if (colon == std::string_view::npos)
    Fail(line.Number, "expected \"Name: Class\" or \"Setting = value\"");
  DescriptionObject object;
  object.Name = std::string(Trim(line.Text.substr(0, colon)));
  object.ClassName = std::string(Trim(line.Text.substr(colon + 1)));
  object.Line = line.Number;
  if (!IsName(object.Name)) Fail(line.Number, "\"" + object.Name + "\" is not a name");
  if (!IsName(object.ClassName))
    Fail(line.Number, "\"" + object.ClassName + "\" is not a class name");
  return object;
}

DescriptionSetting Parser::ParseSetting(const Line& line) const {
  // Splits at the first equals sign, so a string value may hold more of them.
  const std::size_t equals = line.Text.find('=');
  DescriptionSetting setting;
  setting.Key = std::string(Trim(line.Text.substr(0, equals)));
  setting.Line = line.Number;
  if (!IsName(setting.Key)) Fail(line.Number, "\"" + setting.Key + "\" is not a setting name");
  setting.Value = ParseValue(line.Number, Trim(line.Text.substr(equals + 1)));
  return setting;
}

DescriptionValue Parser::ParseValue(int line, std::string_view text) const {
  DescriptionValue value;
  if (text.empty()) Fail(line, "a setting needs a value");
  if (text.front() == '"') {
    value.Type = DescriptionValue::Kind::String;
    value.Text = ParseString(line, text);
    return value;
  }
  if (IsName(text)) {
    value.Type = DescriptionValue::Kind::Identifier;
    value.Text = std::string(text);
    return value;
  }
  const char* end = text.data() + text.size();
  // from_chars takes a minus but no plus, and stop must reach the end, so 12px fails; a number too
  // big for 64 bits gets the same message. Type keeps its default, Integer.
  const auto [stop, error] = std::from_chars(text.data(), end, value.Integer);
  if (error != std::errc() || stop != end)
    Fail(line, "\"" + std::string(text) + "\" is not a number, a \"string\" or a name");
  return value;
}

std::string Parser::ParseString(int line, std::string_view text) const {
  std::string result;
  std::size_t i = 1;
  for (; i < text.size() && text[i] != '"'; ++i) {
    if (text[i] == '\\') {
      if (++i == text.size()) break;
      if (text[i] != '"' && text[i] != '\\') Fail(line, "only \\\" and \\\\ may be escaped");
    }
    result += text[i];
  }
  if (i >= text.size()) Fail(line, "the string has no closing quote");
  if (i + 1 != text.size()) Fail(line, "nothing may follow the closing quote");
  return result;
}

}  // namespace

EDescriptionError DescriptionError(std::string_view file_name, int line, const std::string& what) {
  return EDescriptionError(std::string(file_name) + ":" + std::to_string(line) + ": " + what);
}

Description ParseDescription(std::string_view text, std::string file_name) {
  return Parser(text, std::move(file_name)).Parse();
}

}  // namespace harbor
