/*
 * Searches a table front to back by exact name; the result points into the table's own storage.
 */
#include "harbor/core/Resources.h"

#include <algorithm>

namespace harbor {

const Resource* FindResource(std::span<const Resource> table, std::string_view name) {
  const auto found =
      std::find_if(table.begin(), table.end(), [&](const Resource& r) { return r.Name == name; });
  return found == table.end() ? nullptr : &*found;
}

}  // namespace harbor
