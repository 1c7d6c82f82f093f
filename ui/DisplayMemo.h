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
// An Escape that is the first key after the menu bar or a menu gave the
// keyboard back is taken as one more step out of the menu, not as a key
// stroke: how many Escapes a menu needs (one for the bar, one more for an
// open menu) cannot be seen, and a clear of the total must not come of
// counting them wrong.
//
// Pasting: the Paste command fetches the clipboard's UTF-8 bytes first (a
// failed transfer throws before anything changes), then PasteClipboardText
// keeps them pending, not laid out (laying out a long line costs time
// quadratic in its length), until the caret is placed or the text replaced;
// the Paste command reads the number from the whole of it and replaces it
// with the result, and only a failed read, which places the caret, lays it
// out.  The box keeps at most kMaxPastedCharacters of a pasted text it lays
// out.
//
// The box's own edits that would change its text without the calculator
// reading it are not offered: it keeps no undo (Ctrl+Z and Ctrl+Y are the
// tape's 元に戻す and やり直し), and cuts and deletes no selection (its
// menu has no 切り取り or 削除, and Ctrl+X does nothing).
//
// Every text that enters the box goes through the Paste command, which
// reads it as a number and shows what it read: the box's own paste routes
// run it (Shift+Insert is a menu shortcut, the context menu's 貼り付け is
// the menu's item) or are refused (the middle button's X11 selection and
// drops, which would put text in the display that no key has read).
//
// Keys count as the calculator says (CountKey): with 数字キーで計算 on, the
// main keyboard's digits as keypad digits, which the box then types as the
// keypad would.  The key a press counted as is kept until its release, so
// that a Shift let go first (a French layout's digits) does not change it.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ClipboardText.h"
#include "VirtualKeys.h"

class QAction;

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
  // The key a stroke counts as, from its code and the character it types
  // ('\0' for none); unset, every key counts as itself.
  std::function<VirtualKey(VirtualKey key, char typed)> CountKey;

  // The window's Paste command, which the context menu offers in place of
  // the box's own paste.
  void SetPasteCommand(QAction* paste) { pasteCommand_ = paste; }

  // What the keypad's decimal key types: the decimal separator the
  // display is written and read with.
  void SetKeypadDecimal(char decimal) { keypadDecimal_ = decimal; }
  // Key combinations that belong to the window's menu, never to the box.
  void SetMenuShortcuts(QList<QKeySequence> shortcuts) { menuShortcuts_ = std::move(shortcuts); }
  void AddMenuShortcuts(const QList<QKeySequence>& shortcuts) { menuShortcuts_ += shortcuts; }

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
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool IsMenuShortcut(const QKeyEvent& event) const;
  // Which physical key an event is of, the same at press and release
  // whatever NumLock and Shift did in between: its scan code, or where the
  // platform gives none (offscreen) its virtual-key code.
  static quint32 PressId(const QKeyEvent& event);
  static QString LaidOutPart(std::string_view utf8);

  QList<QKeySequence> menuShortcuts_;
  bool backFromMenu_ = false;  // no key pressed since a menu gave the keyboard back
  char keypadDecimal_ = '.';
  // Keys whose press came here, by PressId, with the key each counts as.
  QHash<quint32, VirtualKey> down_;
  QAction* pasteCommand_ = nullptr;
  std::optional<PastedText> fetched_;  // by FetchClipboardText, for PasteClipboardText
  struct PendingPaste {
    std::string before;  // UTF-8; the pasted text replaced the selection
    PastedText pasted;
    std::string after;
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
