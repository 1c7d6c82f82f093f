// What the process holds: resident pages and the heap bytes in use, read
// before and after building something big, so its cost per element shows.
#pragma once

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace zumivo::bench {

struct Memory {
  std::size_t resident;  // bytes of resident pages (/proc/self/statm)
  std::size_t heap;      // bytes malloc has handed out and not taken back
};

inline Memory MemoryNow() {
  std::size_t pages = 0, residentPages = 0;
  std::ifstream("/proc/self/statm") >> pages >> residentPages;
  return {residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)),
          mallinfo2().uordblks + mallinfo2().hblkhd};
}

}  // namespace zumivo::bench
