#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace embed {

struct InputFile {
  std::string Name;  // without its folder
  std::vector<std::uint8_t> Bytes;
};

// The header that declares, in the global namespace,
// `std::span<const harbor::Resource> <function>()`, for the code that reads
// the files. Throws std::invalid_argument for a function name that isn't a
// plain identifier.
std::string ResourceHeader(std::string_view function);

// The C++ source that stores the files in a program: one array of unsigned
// char per non-empty file and the function returning them in order. It
// includes header_name, the header above, beside it, so the declaration the
// readers see is the one the definition is checked against. Throws
// std::invalid_argument as ResourceHeader does, for a header name that an
// #include can't hold, for no files, or for two files of the same name.
std::string ResourceSource(std::string_view function, std::string_view header_name,
                           const std::vector<InputFile>& files);

}  // namespace embed
