// The clipboard's plain text for the Paste command, as UTF-8 bytes.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace zumivo {

// How long Paste waits for a clipboard owner that sends nothing before it
// reports the clipboard unreadable.  Owners answer in milliseconds; this
// leaves room for a busy one without freezing the window for long.
inline constexpr std::chrono::milliseconds kClipboardNoProgress{2000};

// The text, or nothing when the clipboard holds no text.  Throws
// EClipboardUnreadable when a transfer fails: on X11 an owner that does not
// answer, dies or breaks off; on Wayland an offer that lists a text type
// whose data comes back empty (an owner that offers an empty text is taken
// for a failed one there: Qt gives the two alike).  A busy cursor shows
// while more than a megabyte is read from another program on X11.
std::optional<std::string> ReadClipboardText();

}  // namespace zumivo
