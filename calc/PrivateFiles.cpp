#include "PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "SystemErrorText.h"

namespace zumivo {

namespace {

// Why a name that could not be opened without following links was refused:
// a link says so in words of its own, anything else in the system's.
OpenFailure WhyNotOpened(int folder, const std::string& name, const std::string& shown) {
  const int error = errno;
  struct stat info {};
  if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
    errno = error;
    return {shown + ": リンクです（リンクの先には書きません）", true};
  }
  errno = error;
  return {SystemError(shown), false};
}

UniqueFd Refuse(OpenFailure& failure, std::string why) {
  failure = {std::move(why), true};
  return {};
}

UniqueFd Fail(OpenFailure& failure, const std::string& shown) {
  failure = {SystemError(shown), false};
  return {};
}

}  // namespace

std::string SystemError(const std::string& what) {
  return what + ": " + SystemErrorText(errno);
}

UniqueFd OpenPrivateFolder(const std::string& path, OpenFailure& failure) {
  const std::size_t slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The parents are the user's choice ($XDG_STATE_HOME, $HOME) and may be
  // links; only the program's own folder is held to these rules.
  for (std::size_t at = 1; at <= parent.size(); ++at) {
    if (at != parent.size() && parent[at] != '/') continue;
    if (::mkdir(parent.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) {
      return Fail(failure, parent.substr(0, at));
    }
  }
  UniqueFd above(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!above) {
    return Fail(failure, parent);
  }
  if (::mkdirat(above.Get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
    return Fail(failure, path);
  }
  UniqueFd folder(
      ::openat(above.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!folder) {
    failure = WhyNotOpened(above.Get(), name, path);
    return {};
  }
  struct stat info {};
  if (::fstat(folder.Get(), &info) != 0) {
    return Fail(failure, path);
  }
  if (info.st_uid != ::geteuid()) {
    return Refuse(failure, path + ": ほかのユーザーのフォルダーです");
  }
  if ((info.st_mode & 077) != 0) {
    return Refuse(failure,
                  path + ": ほかのユーザーにも開かれたフォルダーです（0700 ではありません）");
  }
  return folder;
}

UniqueFd OpenPrivateFile(int folder, const std::string& name, int flags, const std::string& shown,
                         OpenFailure& failure) {
  UniqueFd fd(::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd) {
    failure = WhyNotOpened(folder, name, shown);
    return {};
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    return Fail(failure, shown);
  }
  if (!S_ISREG(info.st_mode)) {
    return Refuse(failure, shown + ": 普通のファイルではありません");
  }
  if (info.st_uid != ::geteuid()) {
    return Refuse(failure, shown + ": ほかのユーザーのファイルです");
  }
  if (info.st_nlink > 1) {
    return Refuse(failure, shown + ": ほかの名前（ハードリンク）もあるファイルです");
  }
  // Reads and writes of the journal wait for the disk as before.
  const int status = ::fcntl(fd.Get(), F_GETFL);
  if (status < 0 || ::fcntl(fd.Get(), F_SETFL, status & ~O_NONBLOCK) != 0) {
    return Fail(failure, shown);
  }
  return fd;
}

}  // namespace zumivo
