#include "DisplayMemo.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <utility>

#include "ClipboardText.h"
#include "ExceptionBox.h"
#include "Separators.h"
#include "VirtualKeyMapping.h"

namespace zumivo {

std::string DisplayTextOf(const QString& inserted) {
  return DisplayTextOf(std::string_view(inserted.toStdString()));
}

std::string DisplayTextOf(std::string_view utf8) {
  // What QTextCursor::insertText and QTextDocument::toPlainText make of a
  // text: CR LF, CR, LF, the Unicode line and paragraph separators and Qt's
  // frame marks each end a line (CR LF to the calculator), and a no-break
  // space reads back as a space.  Worked on the UTF-8 bytes, copying the
  // runs in between whole, so that a 100 MB paste takes a moment only.
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  const char* const end = utf8.data() + utf8.size();
  const char* run = utf8.data();
  const auto startsWith = [&](const char* at, std::string_view bytes) {
    return std::size_t(end - at) >= bytes.size() && std::string_view(at, bytes.size()) == bytes;
  };
  for (const char* at = run; at < end;) {
    const char c = *at;
    std::size_t consumed = 0;
    std::string_view replacement;
    if (c == '\r') {
      consumed = startsWith(at, "\r\n") ? 2 : 1;
      replacement = "\r\n";
    } else if (c == '\n') {
      consumed = 1;
      replacement = "\r\n";
    } else if (c == '\xC2' && startsWith(at, "\xC2\xA0")) {  // U+00A0
      consumed = 2;
      replacement = " ";
    } else if ((c == '\xE2' && (startsWith(at, "\xE2\x80\xA8") ||    // U+2028
                                startsWith(at, "\xE2\x80\xA9"))) ||  // U+2029
               (c == '\xEF' && (startsWith(at, "\xEF\xB7\x90") ||    // U+FDD0
                                startsWith(at, "\xEF\xB7\x91")))) {  // U+FDD1
      consumed = 3;
      replacement = "\r\n";
    }
    if (consumed == 0) {
      ++at;
      continue;
    }
    out.append(run, at);
    out += replacement;
    at += consumed;
    run = at;
  }
  out.append(run, end);
  return out;
}

QString LeftWithoutSplitting(const QString& text, qsizetype max) {
  if (text.size() <= max) return text;
  qsizetype cut = max;
  if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
  return text.left(cut);
}

DisplayMemo::DisplayMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setUndoRedoEnabled(false);
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(Qt::AlignRight);
  document()->setDefaultTextOption(option);
  document()->setDocumentMargin(1);
}

bool DisplayMemo::IsMenuShortcut(const QKeyEvent& event) const {
  const QKeySequence pressed(
      QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
  return menuShortcuts_.contains(pressed);
}

quint32 DisplayMemo::PressId(const QKeyEvent& event) {
  if (event.nativeScanCode() != 0) return 0x10000 | event.nativeScanCode();
  return WindowsVirtualKey(event);
}

bool DisplayMemo::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    const bool fromMenu = std::exchange(backFromMenu_, false);
    if (fromMenu && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      // Its release finds no press here, so it is no key stroke either.
      if (e->type() == QEvent::ShortcutOverride) backFromMenu_ = true;
      e->accept();
      return true;
    }
  }
  // Every press that comes here passes by, Tab and menu shortcuts included.
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) {
    const auto& key = *static_cast<QKeyEvent*>(e);
    down_.insert(PressId(key), WindowsVirtualKey(key));
  }
  // The box claims Ctrl+C and Ctrl+V for its own copy and paste; declining
  // the override lets the window's menu command run instead.
  if (e->type() == QEvent::ShortcutOverride && IsMenuShortcut(*static_cast<QKeyEvent*>(e))) {
    e->ignore();
    return true;
  }
  return QPlainTextEdit::event(e);
}

// The one ASCII character a key types, '\0' for none or another.
char TypedAscii(const QString& text) {
  return text.size() == 1 && text[0].unicode() > 0x20 && text[0].unicode() < 0x7F
             ? static_cast<char>(text[0].unicode())
             : '\0';
}

// The character a keypad digit or decimal key types: its digit, or the
// decimal separator the display is written with.
QString KeypadKeyCharacter(VirtualKey key, char decimal) {
  if (IsKeypadDigit(key)) return QString(QChar(u'0' + (key - vk::Numpad0)));
  if (key == vk::Decimal) return QString(QLatin1Char(decimal));
  return {};
}

void DisplayMemo::keyPressEvent(QKeyEvent* e) {
  CommitPendingPaste();
  const VirtualKey code = WindowsVirtualKey(*e);
  VirtualKey key = CountKey ? CountKey(code, TypedAscii(e->text())) : code;
  down_.insert(PressId(*e), key);
  const bool handled = ReportFailures(this, [&] {
    if (OnKeyDown) OnKeyDown(key);
  });
  if (!handled || e->matches(QKeySequence::Cut)) {
    e->accept();
    return;
  }
  // A keypad digit types its digit and the decimal key the decimal
  // separator, whatever NumLock and the keyboard layout would make of them.
  const Qt::KeyboardModifiers modifiers = KeyModifiers(*e);
  const QString keypad = key != code
                             ? KeypadKeyCharacter(key, keypadDecimal_)
                             : KeypadCharacter(Qt::Key(e->key()), modifiers, keypadDecimal_);
  if (!keypad.isEmpty() && e->text() != keypad) {
    QKeyEvent typed(QEvent::KeyPress,
                    keypad[0].isDigit() ? Qt::Key_0 + keypad[0].digitValue() : Qt::Key_Period,
                    modifiers, keypad, e->isAutoRepeat(), ushort(e->count()));
    QPlainTextEdit::keyPressEvent(&typed);
    e->setAccepted(typed.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

void DisplayMemo::keyReleaseEvent(QKeyEvent* e) {
  // A held key comes up once: the releases Qt reports between repeats are
  // not key strokes.  A Tab that moved the focus away comes up elsewhere.
  const auto pressed = down_.constFind(PressId(*e));
  if (!e->isAutoRepeat() && pressed != down_.cend()) {
    VirtualKey key = pressed.value();
    down_.erase(pressed);
    if (hasFocus()) {
      ReportFailures(this, [&] {
        if (OnKeyUp) OnKeyUp(key);
      });
    }
  }
  QPlainTextEdit::keyReleaseEvent(e);
}

void DisplayMemo::focusOutEvent(QFocusEvent* e) {
  // Whatever is held now comes up elsewhere or after a box.
  down_.clear();
  // The selection is not shown while the box lacks the focus: drawn in the
  // colours of plain text, it stays selected.
  QPalette hidden = palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    hidden.setBrush(group, QPalette::Highlight, hidden.brush(group, QPalette::Base));
    hidden.setBrush(group, QPalette::HighlightedText, hidden.brush(group, QPalette::Text));
  }
  setPalette(hidden);
  QPlainTextEdit::focusOutEvent(e);
}

void DisplayMemo::focusInEvent(QFocusEvent* e) {
  backFromMenu_ = e->reason() == Qt::MenuBarFocusReason || e->reason() == Qt::PopupFocusReason;
  setPalette(QPalette());  // the inherited colours, the selection's included
  QPlainTextEdit::focusInEvent(e);
}

QMimeData* DisplayMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(textCursor().selection().toPlainText());
  return data;
}

// Drops are refused: the dragged text would sit in the display unread.
bool DisplayMemo::canInsertFromMimeData(const QMimeData*) const {
  return false;
}

void DisplayMemo::insertFromMimeData(const QMimeData*) {}

// The box's own menu, with the Paste command in place of its paste, and
// without the edits the calculator would not read.
void DisplayMemo::contextMenuEvent(QContextMenuEvent* e) {
  QMenu* menu = createStandardContextMenu(e->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (const char* unread : {"edit-undo", "edit-redo", "edit-cut", "edit-delete"}) {
    if (QAction* own = menu->findChild<QAction*>(QString::fromLatin1(unread)))
      menu->removeAction(own);
  }
  if (QAction* own = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    if (pasteCommand_) menu->insertAction(own, pasteCommand_);
    menu->removeAction(own);
  }
  menu->popup(e->globalPos());
}

// The middle button pastes X11's selection into a text box; this one takes
// text only through the Paste command, so the button does nothing here.
void DisplayMemo::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) return e->accept();
  QPlainTextEdit::mousePressEvent(e);
}

void DisplayMemo::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) return e->accept();
  QPlainTextEdit::mouseReleaseEvent(e);
}

std::string DisplayMemo::Utf8Text() const {
  if (pending_) {
    // The Paste command pastes into an empty box: no copy of a long text
    // just to put nothing around it.
    const std::string_view pasted = pending_->pasted.Bytes();
    if (pending_->before.empty() && pending_->after.empty()) return DisplayTextOf(pasted);
    std::string whole;
    whole.reserve(pending_->before.size() + pasted.size() + pending_->after.size());
    whole.append(pending_->before).append(pasted).append(pending_->after);
    return DisplayTextOf(whole);
  }
  return toPlainText().replace(u'\n', QStringLiteral("\r\n")).toStdString();
}

void DisplayMemo::SetUtf8Text(std::string_view text) {
  pending_.reset();
  if (Utf8Text() == text) return;
  setPlainText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void DisplayMemo::ClearText() {
  pending_.reset();
  clear();
}

void DisplayMemo::PlaceCaretAtEnd() {
  CommitPendingPaste();
  moveCursor(QTextCursor::End);
}

void DisplayMemo::SelectAllText() {
  CommitPendingPaste();
  selectAll();
}

void DisplayMemo::CopySelection() {
  CommitPendingPaste();
  copy();
}

void DisplayMemo::FetchClipboardText() {
  fetched_ = ReadClipboardText();
}

void DisplayMemo::PasteClipboardText() {
  CommitPendingPaste();
  std::optional<PastedText> text = std::exchange(fetched_, std::nullopt);
  if (!text) return;
  // The whole text is taken and read; the box's limit applies only when it
  // is laid out, once the caret is placed.
  const QTextCursor cursor = textCursor();
  const QString box = toPlainText();
  pending_ = PendingPaste{box.left(cursor.selectionStart()).toStdString(), std::move(*text),
                          box.mid(cursor.selectionEnd()).toStdString()};
}

// What the box keeps of a pasted UTF-8 text: kMaxPastedCharacters UTF-16
// code units need at most three bytes each, so only that much is converted.
QString DisplayMemo::LaidOutPart(std::string_view utf8) {
  const std::size_t bytes = std::min(utf8.size(), std::size_t(kMaxPastedCharacters) * 3 + 3);
  return LeftWithoutSplitting(QString::fromUtf8(utf8.data(), qsizetype(bytes)),
                              kMaxPastedCharacters);
}

void DisplayMemo::CommitPendingPaste() {
  if (!pending_) return;
  const PendingPaste paste = std::move(*pending_);
  pending_.reset();
  const QString before = QString::fromStdString(paste.before);
  const QString pasted = LaidOutPart(paste.pasted.Bytes());
  setPlainText(before + pasted + QString::fromStdString(paste.after));
  QTextCursor cursor = textCursor();
  cursor.setPosition(int(before.size() + pasted.size()));
  setTextCursor(cursor);
}

}  // namespace zumivo
