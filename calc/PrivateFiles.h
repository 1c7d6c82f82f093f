// The kept tape's folder and files are the user's own and are reached by
// no link: a link or a stranger's file at one of their names would have the
// program write (or empty) whatever it points to.  The folder is opened
// once and each file opened relative to it, so that nothing swapped in
// between two steps is followed either.  What is refused is left as it is.
#pragma once

#include <string>

#include "UniqueFd.h"

namespace zumivo {

// Why a folder or file was not opened.
struct OpenFailure {
  std::string why;       // naming it as shown, then why (a clause)
  bool refused = false;  // it is there but broke a rule above; left as it is
};

// The folder at path, made (0700) with its missing parents when missing.
// It must be a folder, not a link to one, owned by the user and open to no
// one else; otherwise (or when it cannot be made or opened) failure says why.
UniqueFd OpenPrivateFolder(const std::string& path, OpenFailure& failure);

// The file name inside folder, opened with flags (O_CREAT makes it 0600).
// It must be a regular file, not a link, owned by the user, with no other
// name; otherwise failure says why, naming it as shown.  Never blocks on a
// FIFO put at its name.
UniqueFd OpenPrivateFile(int folder, const std::string& name, int flags, const std::string& shown,
                         OpenFailure& failure);

// Why errno says it failed, in Japanese, after what it is about.
std::string SystemError(const std::string& what);

}  // namespace zumivo
