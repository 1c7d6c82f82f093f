// A clipboard whose text could not be transferred: the owner did not answer
// in time, went away or broke off in the middle.  Not an empty clipboard,
// which reads as an empty text; Paste reports this one and changes nothing.
#pragma once

#include <stdexcept>

namespace zumivo {

class EClipboardUnreadable final : public std::runtime_error {
 public:
  EClipboardUnreadable() : std::runtime_error("クリップボードを読み取れませんでした") {}
};

}  // namespace zumivo
