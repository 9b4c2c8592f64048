#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace harbor {

// A file stored in the program at build time.
struct Resource {
  std::string_view Name;  // the file's name without its folder
  std::span<const std::uint8_t> Bytes;
};

// The resource of that name in table, or null.
const Resource* FindResource(std::span<const Resource> table, std::string_view name);

}  // namespace harbor
