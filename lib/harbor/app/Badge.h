#pragma once

namespace harbor {

// A parameter only T can make: a member that takes a Badge<T> can be called
// by T alone, whatever else may see it. It is made in the call, never kept.
template <class T>
class Badge {
 private:
  friend T;
  constexpr Badge() = default;

 public:
  Badge(const Badge&) = delete;
  Badge& operator=(const Badge&) = delete;
};

}  // namespace harbor
