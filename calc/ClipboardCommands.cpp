// Copy and Paste: the display text to and from the clipboard.
#include "Calculator.h"
#include "FormatDisplay.h"
#include "MathErrors.h"
#include "ReadNumber.h"

namespace zumivo {

void Calculator::Copy() {
  window_.SelectAll();
  window_.CopySelectionToClipboard();
  window_.PlaceCaretAtEnd();
}

// A failure of the reading goes on the tape in place of the pasted number.
void Calculator::Paste() try {
  // A transfer that fails throws here, before the display or the total
  // has changed.
  window_.FetchClipboard();
  window_.Clear();
  window_.PasteFromClipboard();
  // If the reading fails, the pasted text stays on display with the caret
  // after it, and the total and ResultShown keep their values.
  try {
    state_.Sum = ReadSeparatedNumber(window_.Text(), separators_);
  } catch (const EMathError&) {
    window_.PlaceCaretAtEnd();
    throw;
  }
  tape_.Append(state_.Sum, TapeMark::Pasted);
  window_.SetText(FormatDisplay(state_.Sum, separators_));
  window_.PlaceCaretAtEnd();
  state_.ResultShown = true;
} catch (const EMathError& failure) {
  tape_.AppendFailure(failure.Kind());
  throw;
}

}  // namespace zumivo
