#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace harbor::bmp {

// The bytes of a picture file, named as given (relative names against the
// current folder). While they are read the file holds a read lease, so a file
// that another program has open for writing is refused instead of being read
// half-written, and a writer arriving meanwhile waits until we are done.
// Where the system grants no lease (another user's file without the lease
// capability, a file system without leases, a pipe or device) the file is
// read without one.
//
// Raises EFOpenError "Cannot open file "<full path>". <system text>" when
// the file can't be opened, is a folder (the text of EISDIR), or is open for
// writing elsewhere (the text of ETXTBSY, the system's own word for a file
// that can't be used while it is being written); EReadError when reading
// fails part way; EOutOfMemory when the bytes don't fit in memory. Reading
// stops after kMaxFileBytes, more than the rows of the largest picture we
// can hold take, so a huge file can't exhaust memory for data that is
// ignored anyway.
constexpr std::size_t kMaxFileBytes = (std::size_t(1) << 30) + (std::size_t(1) << 16);

std::vector<std::uint8_t> ReadPictureFile(const std::string& file_name);

}  // namespace harbor::bmp
