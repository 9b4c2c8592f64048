#pragma once

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "harbor/graphics/Color.h"

namespace harbor {

// An allocator that leaves the elements a vector grows by unset instead of
// zeroing them, for memory that is written whole at once after: a
// picture's pixels, which a decoder or a fill sets one by one. Zeroing
// first would cost a pass over the whole picture, as much as decoding a
// large one does. Elements made from a value are made as usual.
template <class T, class Base = std::allocator<T>>
class UnsetAllocator : public Base {
  using Traits = std::allocator_traits<Base>;

 public:
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U, typename Traits::template rebind_alloc<U>>;
  };

  using Base::Base;

  template <class U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <class U, class... Args>
  void construct(U* place, Args&&... args) {
    Traits::construct(static_cast<Base&>(*this), place, std::forward<Args>(args)...);
  }
};

// A picture's pixels, row after row; resize leaves new ones unset.
using PixelVector = std::vector<Pixel, UnsetAllocator<Pixel>>;

}  // namespace harbor
