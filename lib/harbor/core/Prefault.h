#pragma once

#include <cstddef>

namespace harbor {

// Maps in, ahead, the pages of a fresh block that is about to be written
// whole, such as a picture's pixels. Touching a page the system has not
// mapped yet costs a fault of its own; a program fills several pictures of
// a window's size before its first frame, and where the system runs under
// a hypervisor a fault costs about 10 µs, twice what mapping the same page
// in one call for the whole block does. Blocks smaller than a few pages are
// left alone. Only a hint: where the system cannot, the pages fault in as
// they are written, as they would have.
void PrefaultForWriting(void* data, std::size_t bytes);

}  // namespace harbor
