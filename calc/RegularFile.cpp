#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "SystemErrorText.h"
#include "TapeFileText.h"
#include "UniqueFd.h"

namespace zumivo {

std::string ReadRegularFile(const std::string& path, std::size_t limit, std::string& why) {
  why.clear();
  // O_NONBLOCK: opening a FIFO with no writer returns at once.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  if (!fd || ::fstat(fd.Get(), &info) != 0) {
    why = SystemErrorText(errno);
    return {};
  }
  if (S_ISDIR(info.st_mode)) {
    why = "フォルダーです";
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    why = "普通のファイルではありません（名前付きパイプや装置は開きません）";
    return {};
  }
  if (static_cast<std::uint64_t>(info.st_size) > limit) {
    why = kTooLargeForATape;
    return {};
  }
  std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t at = 0;
  // A file that grows while it is read is read no further than the limit.
  while (at <= limit) {
    if (at == bytes.size()) bytes.resize(std::min(limit + 1, bytes.size() + 65536));
    const ssize_t got = ::read(fd.Get(), bytes.data() + at, bytes.size() - at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = SystemErrorText(errno);
      return {};
    }
    if (got == 0) break;
    at += static_cast<std::size_t>(got);
  }
  if (at > limit) {
    why = kTooLargeForATape;
    return {};
  }
  bytes.resize(at);
  return bytes;
}

}  // namespace zumivo
