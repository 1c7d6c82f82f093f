// The display and entry line: a multi-line text box that shows one line,
// right-aligned, wrapping, without scroll bars.  It delivers its key events
// to the form's two handlers around its own handling of the key:
//
//   press:   menu shortcuts are left to the window (ShortcutOverride
//            declined), Tab moves the focus (Qt does that before
//            keyPressEvent), then OnKeyDown, then the box applies the key;
//   release: OnKeyUp, once per key stroke (auto-repeat releases skipped),
//            and only for a key whose press came to the display.  A key
//            that closed a box over the window, or clicked the Total button
//            (which hands the focus back), comes up here without having gone
//            down here: it is not a key stroke of the display, and must not
//            act twice (Enter would raise the box's failure again, Escape
//            would clear the total).
//
// A failure in OnKeyDown is reported and the box does not apply that key.
//
// Pasting: the Paste command fetches the clipboard's UTF-8 bytes first (a
// failed transfer throws before anything changes), then PasteClipboardText
// keeps them pending, not laid out (laying out a long line costs time
// quadratic in its length), until the caret is placed or the text replaced;
// the Paste command reads the number from the whole of it and replaces it
// with the result, and only a failed read, which places the caret, lays it
// out.  The box keeps at most
// kMaxPastedCharacters of a pasted text it lays out, its own paste
// (Shift+Insert, middle click, drop) included.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>
#include <QSet>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "VirtualKeys.h"

namespace zumivo {

class DisplayMemo final : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The key's code; what it does depends on the code alone.
  using KeyHandler = std::function<void(VirtualKey key)>;

  // The longest text the box takes from a paste, in UTF-16 code units.
  static constexpr qsizetype kMaxPastedCharacters = 32767;

  explicit DisplayMemo(QWidget* parent = nullptr);

  KeyHandler OnKeyDown;
  KeyHandler OnKeyUp;

  // Key combinations that belong to the window's menu, never to the box.
  // What the keypad's decimal key types: the decimal separator the
  // display is written and read with.
  void SetKeypadDecimal(char decimal) { keypadDecimal_ = decimal; }
  void SetMenuShortcuts(QList<QKeySequence> shortcuts) { menuShortcuts_ = std::move(shortcuts); }

  // The whole text as UTF-8, lines joined by CR LF (a pending paste included).
  std::string Utf8Text() const;
  // Replaces the whole text; the same text again changes nothing.
  void SetUtf8Text(std::string_view text);
  void ClearText();
  void PlaceCaretAtEnd();
  void SelectAllText();
  // Copies the selection to the clipboard as plain text.
  void CopySelection();
  // Reads the clipboard's plain text for PasteClipboardText; throws
  // EClipboardUnreadable when the transfer fails, changing nothing.
  void FetchClipboardText();
  // Inserts the fetched text at the caret in place of the selection.
  void PasteClipboardText();
  // Lays a pending paste out in the box, caret after it.  Nothing to do when
  // none is pending.
  void CommitPendingPaste();
  bool HasPendingPaste() const { return pending_.has_value(); }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  bool IsMenuShortcut(const QKeyEvent& event) const;
  static QString LaidOutPart(std::string_view utf8);

  QList<QKeySequence> menuShortcuts_;
  char keypadDecimal_ = '.';
  QSet<VirtualKey> down_;               // keys whose press came here, by code (NumLock-proof)
  std::optional<std::string> fetched_;  // by FetchClipboardText, for PasteClipboardText
  struct PendingPaste {
    std::string before, pasted, after;  // UTF-8; the pasted text replaced the selection
  };
  std::optional<PendingPaste> pending_;  // pasted, not yet laid out
};

// The display text a box would read back after the text was inserted into it
// (line breaks of every kind as CR LF, no-break spaces as spaces), in UTF-8.
std::string DisplayTextOf(std::string_view inserted);
std::string DisplayTextOf(const QString& inserted);

// At most max UTF-16 code units of text, never splitting a surrogate pair.
QString LeftWithoutSplitting(const QString& text, qsizetype max);

}  // namespace zumivo
