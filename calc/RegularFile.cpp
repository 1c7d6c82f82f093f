/*
 * Opens a path only as a regular file within a size limit, and hands an open descriptor's bytes to
 * a callback piece by piece. The size taken at opening is a snapshot, so the reading loop counts
 * again against its own limit.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "SystemErrorText.h"
#include "TapeFileText.h"

namespace zumivo {

UniqueFd OpenRegularFile(const std::string& path, std::uint64_t limit, std::uint64_t& size,
                         std::string& why) {
  why.clear();
  size = 0;
  // O_NONBLOCK: opening a FIFO with no writer returns at once.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info {};
  // When the open fails, fstat is skipped, so errno still holds the open's reason.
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
  size = static_cast<std::uint64_t>(info.st_size);
  return fd;
}

bool ReadInPieces(int fd, std::uint64_t limit, std::string_view tooLarge,
                  const std::function<bool(std::string_view piece)>& take, std::string& why) {
  why.clear();
  constexpr std::size_t kPiece = 1u << 20;
  const auto buffer = std::make_unique<char[]>(kPiece);
  std::uint64_t read = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.get(), kPiece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = SystemErrorText(errno);
      return false;
    }
    if (got == 0) return true;
    // A file that grows while it is read is read no further than the limit.
    read += static_cast<std::uint64_t>(got);
    // Checked before take sees the piece, but earlier pieces have already been handed over: a
    // false return can follow partial delivery.
    if (read > limit) {
      why = tooLarge;
      return false;
    }
    // A false from take ends the reading early yet still counts as success, with why empty. The
    // next read overwrites the buffer, so take must copy what it keeps.
    if (!take(std::string_view(buffer.get(), static_cast<std::size_t>(got)))) return true;
  }
}

}  // namespace zumivo
