// What one reading of another program's clipboard gave, on either display
// server, and the most it reads.
#pragma once

#include <cstddef>
#include <string>

namespace zumivo {

// The longest clipboard text Paste reads, in bytes as the owner sends them.
// A paste is one step: the window draws nothing and takes no key until the
// text is read, at tens of megabytes a second, and it needs twice the
// text's size in memory.  A longer text is refused in a box, on X11 as soon
// as its size shows (before it is read).  No number is that long; 128 MiB
// still takes a 100 MB text whole.
inline constexpr std::size_t kMaxClipboardBytes = std::size_t(128) << 20;

struct ClipboardRead {
  enum class Outcome {
    Text,     // text holds the clipboard's text, as UTF-8
    NoText,   // no owner, or an owner that offers no text
    Failed,   // no server, or the owner did not answer, died or broke off
    TooLong,  // the text is longer than the most asked for; not read whole
  };
  Outcome outcome = Outcome::NoText;
  std::string text;
};

}  // namespace zumivo
