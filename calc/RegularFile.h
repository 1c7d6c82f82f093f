// Reading a file the user picked, such as a tape file to open: only a
// regular file is read, since a FIFO would block the reader for good and a
// device (/dev/zero) never ends; its size is taken from the opened file
// itself, so nothing swapped in after a check is read in its place.
#pragma once

#include <cstddef>
#include <string>

namespace zumivo {

// The bytes of the regular file at path, when it holds at most limit.
// Otherwise "" and why, a Japanese clause without a closing stop.
std::string ReadRegularFile(const std::string& path, std::size_t limit, std::string& why);

}  // namespace zumivo
