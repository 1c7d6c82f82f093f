// RLIMIT_FSIZE makes write(2) fail as a full disk does (EFBIG in place of
// ENOSPC), for this process only and only while the object lives; SIGXFSZ
// is ignored so that the write returns its error instead of ending the test.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace zumivo::testing {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
};

}  // namespace zumivo::testing
