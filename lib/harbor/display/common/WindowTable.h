#pragma once

#include <map>
#include <string>

#include "harbor/core/Exceptions.h"
#include "harbor/display/Display.h"

namespace harbor {

// A real display's windows by their handles. Destroying, hiding or
// focusing a window that no longer exists does nothing, so that teardown in
// any order is safe (FindIfAlive); anything else asked of such a window
// throws Exception "<program>: no window <handle>" (Find).
template <class State>
class WindowTable {
 public:
  explicit WindowTable(std::string program) : program_(std::move(program)) {}

  State& Add(WindowHandle window, State state) {
    return windows_.insert_or_assign(window, std::move(state)).first->second;
  }
  void Remove(WindowHandle window) { windows_.erase(window); }

  State* FindIfAlive(WindowHandle window) {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : &found->second;
  }
  State& Find(WindowHandle window) {
    State* state = FindIfAlive(window);
    if (!state) throw Exception(program_ + ": no window " + std::to_string(window));
    return *state;
  }

  auto begin() { return windows_.begin(); }
  auto end() { return windows_.end(); }
  auto begin() const { return windows_.begin(); }
  auto end() const { return windows_.end(); }
  bool empty() const { return windows_.empty(); }

 private:
  std::string program_;
  std::map<WindowHandle, State> windows_;
};

}  // namespace harbor
