// A text box without a window: what the display does with a key, modelled
// closely enough to drive the calculator from tests, fuzzers and the
// conformance driver.
//
// The keypad digits, the keypad point (the decimal separator) and the four keypad
// operators type their character at the caret; Enter inserts CR LF;
// Backspace and Delete remove the character before or after the caret;
// Left and Right move over one character; Home and End go to the start and
// end of the caret's line.  A CR LF pair, and a UTF-8 sequence, count as one
// character.  Every other key types nothing.
#pragma once

#include <cstddef>
#include <string>

#include "CalculatorWindow.h"
#include "VirtualKeys.h"

namespace zumivo {

class HeadlessTextBox final : public CalculatorWindow {
 public:
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override;
  void Clear() override { SetText(""); }
  void PlaceCaretAtEnd() override;
  void SelectAll() override;
  void CopySelectionToClipboard() override;
  void FetchClipboard() override;
  void PasteFromClipboard() override;

  // What the box itself does with a key going down.
  void ApplyKey(VirtualKey key);
  // A main-keyboard key that types a character: the box types it (the
  // keypad keys as ApplyKey).
  void ApplyTypedKey(VirtualKey key, char typed);

  std::size_t Caret() const { return caret_; }
  const std::string& Clipboard() const { return clipboard_; }
  void SetClipboard(std::string text) { clipboard_ = std::move(text); }
  // The next fetches fail as a clipboard whose owner does not answer.
  void SetClipboardUnreadable(bool unreadable) { unreadable_ = unreadable; }
  // What the keypad's decimal key types: the decimal separator the
  // calculator writes and reads the display with.
  void SetKeypadDecimal(char decimal) { keypadDecimal_ = decimal; }

 private:
  void Insert(std::string_view s);
  std::size_t CharacterBefore(std::size_t at) const;
  std::size_t CharacterAfter(std::size_t at) const;

  std::string text_;
  std::size_t caret_ = 0;            // byte offset
  std::size_t selectionAnchor_ = 0;  // == caret_ when nothing is selected
  std::string clipboard_;
  char keypadDecimal_ = '.';
  bool unreadable_ = false;
};

}  // namespace zumivo
