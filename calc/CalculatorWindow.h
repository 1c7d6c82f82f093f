// What the calculator needs of its window: the display text box, its caret,
// the clipboard through the text box, and the hint it may show.  The real window
// implements it with Qt; HeadlessTextBox implements it for tests and the
// conformance driver.
#pragma once

#include <string>
#include <string_view>

namespace zumivo {

class CalculatorWindow {
 public:
  virtual ~CalculatorWindow() = default;

  // The whole display text as bytes (UTF-8), lines joined by CR LF.
  virtual std::string Text() const = 0;
  // Replaces the whole display text; "" empties it.
  virtual void SetText(std::string_view text) = 0;
  // The text box's own clear; the same effect as SetText("").
  virtual void Clear() = 0;
  // Caret after the last character of the text as it reads back now, with
  // nothing selected.
  virtual void PlaceCaretAtEnd() = 0;

  virtual void SelectAll() = 0;
  // Puts the selected text on the clipboard as plain text.
  virtual void CopySelectionToClipboard() = 0;
  // Takes the clipboard's plain text over for the PasteFromClipboard that
  // follows.  Throws EClipboardUnreadable, having changed nothing, when the
  // transfer fails; an empty clipboard, or one without text, is no failure.
  virtual void FetchClipboard() = 0;
  // Inserts the fetched text at the caret in place of the selection; a
  // clipboard without text inserts nothing.  The window may hold the pasted
  // text without laying it out until the caret is next placed (Text() reads
  // it all the same): a long line costs time to lay out, and the Paste
  // command usually replaces it at once.
  virtual void PasteFromClipboard() = 0;
};

}  // namespace zumivo
