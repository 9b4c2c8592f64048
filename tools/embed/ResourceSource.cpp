/*
 * Generates, as text, the header and the C++ source that carry a set of files inside a program.
 * Both generators check their arguments before producing any text, so bad input ends in
 * std::invalid_argument and not in a source that won't compile. ResourceSource emits a numbered
 * byte array per non-empty file, then a table pairing each name with a span over its array; the
 * file's index in the input ties the two together. The result is returned as a string, and writing
 * it out is left to the caller.
 */
#include "ResourceSource.h"

#include <array>
#include <set>
#include <stdexcept>

namespace embed {
namespace {

bool IsIdentifier(std::string_view name) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !letter(name.front())) return false;
  for (char c : name) {
    if (!letter(c) && !digit(c)) return false;
  }
  return true;
}

void ValidateFunction(std::string_view function) {
  if (!IsIdentifier(function)) {
    throw std::invalid_argument("function name is not an identifier: " + std::string(function));
  }
}

// An #include takes its name as it is, with no escapes.
bool IsIncludable(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name) {
    // Where char is signed, a byte from 0x80 up would compare as negative and be refused as a
    // control character; the cast lets UTF-8 names through.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

void Validate(std::string_view function, std::string_view header_name,
              const std::vector<InputFile>& files) {
  ValidateFunction(function);
  if (!IsIncludable(header_name))
    throw std::invalid_argument("header name cannot be included: " + std::string(header_name));
  if (files.empty()) throw std::invalid_argument("no files to store");
  // Holds views into the names in files, which outlive it, so nothing is copied.
  std::set<std::string_view> names;
  for (const InputFile& f : files) {
    if (!names.insert(f.Name).second) throw std::invalid_argument("two files named " + f.Name);
  }
}

// Printable ASCII stays as it is; everything else, and the two characters
// that end or escape a literal, become three-digit octal escapes, which
// can't swallow the character after them the way hex escapes can.
std::string StringLiteral(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += ch;
      continue;
    }
    out += '\\';
    // The top digit is 0 to 3, since a byte has two bits left above the lower six. A newline, 10,
    // gives 0, 1, 2 and so \012; byte 0xC3 gives \303.
    out += static_cast<char>('0' + (c >> 6));
    out += static_cast<char>('0' + ((c >> 3) & 7));
    out += static_cast<char>('0' + (c & 7));
  }
  return out + "\"";
}

// Decimal text of every byte value with its comma, made once: formatting a
// quarter-megabyte picture then costs one append per byte.
const std::array<std::string, 256>& ByteTexts() {
  static const std::array<std::string, 256> texts = [] {
    std::array<std::string, 256> t;
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = std::to_string(i) + ",";
    return t;
  }();
  return texts;
}

// The caller must skip empty files, because C++ has no arrays of zero elements. The comma after
// the last byte is allowed in an initialiser list.
void AppendArray(std::string& out, std::size_t index, const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kPerLine = 24;
  const auto& texts = ByteTexts();
  out += "const unsigned char kBytes" + std::to_string(index) + "[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % kPerLine == 0) out += "\n    ";
    out += texts[bytes[i]];
  }
  out += "\n};\n\n";
}

const char kMadeBy[] = "// Made at build time by sea_embed; edits are lost.\n";

}  // namespace

std::string ResourceHeader(std::string_view function) {
  ValidateFunction(function);
  return std::string(kMadeBy) +
         "#pragma once\n\n#include <span>\n\n#include \"harbor/core/Resources.h\"\n\n"
         "// The files stored in the program at build time, by their names without\n"
         "// folder, in the order the build gave them.\n"
         "std::span<const harbor::Resource> " +
         std::string(function) + "();\n";
}

std::string ResourceSource(std::string_view function, std::string_view header_name,
                           const std::vector<InputFile>& files) {
  Validate(function, header_name, files);
  std::size_t total = 0;
  for (const InputFile& f : files) total += f.Bytes.size();

  std::string out;
  // A byte takes at most four characters, as in "255,". Line breaks, names and the fixed text
  // share the extra 1024, and the string still grows if that runs out.
  out.reserve(total * 4 + 1024);
  out += kMadeBy;
  out += "#include \"" + std::string(header_name) + "\"\n\n#include <cstdint>\n\n";
  out += "namespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Numbers follow the input index, so an empty file leaves a gap: if file 0 is empty, the first
    // array is kBytes1. The table below counts the same way.
    if (!files[i].Bytes.empty()) AppendArray(out, i, files[i].Bytes);
  }
  out += "const harbor::Resource kResources[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string bytes =
        files[i].Bytes.empty() ? std::string("std::span<const std::uint8_t>()")
                               : "std::span<const std::uint8_t>(kBytes" + std::to_string(i) + ")";
    out += "    {" + StringLiteral(files[i].Name) + ", " + bytes + "},\n";
  }
  out += "};\n\n}  // namespace\n\n";
  // Defined after the unnamed namespace closes, so that it has external linkage and matches the
  // header's declaration.
  out +=
      "std::span<const harbor::Resource> " + std::string(function) + "() { return kResources; }\n";
  return out;
}

}  // namespace embed
