// Copy and Paste: the display text to and from the clipboard.
#include "Calculator.h"
#include "FormatDisplay.h"
#include "ReadNumber.h"

namespace zumivo {

void Calculator::Copy() {
  window_.SelectAll();
  window_.CopySelectionToClipboard();
  window_.PlaceCaretAtEnd();
}

void Calculator::Paste() {
  window_.Clear();
  window_.PasteFromClipboard();
  // If the reading fails, the pasted text stays on display and the total and
  // ResultShown keep their values.
  state_.Sum = ReadNumberWithoutCommas(window_.Text());
  window_.SetText(FormatDisplay(state_.Sum));
  window_.PlaceCaretAtEnd();
  state_.ResultShown = 1;
}

}  // namespace zumivo
