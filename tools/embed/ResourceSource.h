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

// The C++ source that stores the files in a program: one array of unsigned
// char per non-empty file and, in the global namespace,
// `std::span<const harbor::Resource> <function>()` returning them in order.
// Throws std::invalid_argument for a function name that isn't a plain
// identifier, for no files, or for two files of the same name.
std::string ResourceSource(std::string_view function, const std::vector<InputFile>& files);

}  // namespace embed
