// Reading a file the user picked, such as a tape file to open: only a
// regular file is read, since a FIFO would block the reader for good and a
// device (/dev/zero) never ends; its size is taken from the opened file
// itself, so nothing swapped in after a check is read in its place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "UniqueFd.h"

namespace zumivo {

// The regular file at path, opened for reading, and its size, when it holds
// at most limit bytes.  Otherwise closed, and why in the program's words or
// the system's.  Returns at once whatever is at path.
UniqueFd OpenRegularFile(const std::string& path, std::uint64_t limit, std::uint64_t& size,
                         std::string& why);

// Reads fd to its end a piece at a time (1 MiB), handing each piece to take,
// so that a large file is never held whole.  Stops early when take returns
// false.  A file that grows past limit while it is read is refused with
// tooLarge.  Returns false with why when a read fails or the file is too
// large.
bool ReadInPieces(int fd, std::uint64_t limit, std::string_view tooLarge,
                  const std::function<bool(std::string_view piece)>& take, std::string& why);

}  // namespace zumivo
