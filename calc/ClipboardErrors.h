// A clipboard whose text could not be transferred: the owner did not answer
// in time, went away or broke off in the middle.  Not an empty clipboard,
// which reads as an empty text; Paste reports this one and changes nothing.
// Unlike the arithmetic's, these messages are the program's own sentences,
// closed with a Japanese stop (after which the box adds none).
#pragma once

#include <stdexcept>

namespace zumivo {

class EClipboardUnreadable final : public std::runtime_error {
 public:
  EClipboardUnreadable() : std::runtime_error("クリップボードを読み取れませんでした。") {}
};

// A clipboard text longer than Paste reads (the window's limit): refused
// before it is read whole, changing nothing.
class EClipboardTooLong final : public std::runtime_error {
 public:
  EClipboardTooLong() : std::runtime_error("クリップボードの文字列が長すぎます。") {}
};

}  // namespace zumivo
