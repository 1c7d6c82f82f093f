// The clipboard's plain text for the Paste command, as UTF-8 bytes.
#pragma once

#include <QByteArray>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zumivo {

// How long Paste waits for a clipboard owner that sends nothing before it
// reports the clipboard unreadable.  Owners answer in milliseconds; this
// leaves room for a busy one without freezing the window for long.
inline constexpr std::chrono::milliseconds kClipboardNoProgress{2000};

// A clipboard text's UTF-8 bytes, kept as its reader gave them: the program's
// own X11 reader fills a string; Qt's clipboard (Wayland) gives a byte array
// that shares its bytes with Qt's copy of the offer, so that holding it costs
// no second copy.
class PastedText {
 public:
  explicit PastedText(std::string bytes) : bytes_(std::move(bytes)) {}
  explicit PastedText(QByteArray bytes) : bytes_(std::move(bytes)) {}
  std::string_view Bytes() const;

 private:
  std::variant<std::string, QByteArray> bytes_;
};

// Starts watching the clipboard, so that Paste can tell a clipboard whose
// owner has quit since it offered a text from one that never held any.
// Call once the application object exists.
void WatchClipboard();

// The text, or nothing when the clipboard holds no text.  Throws
// EClipboardUnreadable when a transfer fails: on X11 an owner that does not
// answer, dies or breaks off; on Wayland an offer that lists a text type
// whose data comes back empty (an owner that offers an empty text is taken
// for a failed one there: Qt gives the two alike), and a clipboard left
// empty by an owner that quit after offering a text (the compositor
// withdraws the offer; an owner that clears the clipboard on purpose does
// the same and is reported alike).  Throws EClipboardTooLong for a text of
// more than kMaxClipboardBytes: on X11 as soon as its size shows, before it
// is read; on Wayland once Qt has read it.  A busy cursor shows while more
// than a megabyte is read from another program on X11.
std::optional<PastedText> ReadClipboardText();

}  // namespace zumivo
