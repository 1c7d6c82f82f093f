// Copy and Paste: the display text to and from the clipboard.
#include "Calculator.h"
#include "DecimalSelector.h"
#include "MathErrors.h"
#include "ReadNumber.h"

namespace zumivo {

void Calculator::Copy() {
  window_->SelectAll();
  window_->CopySelectionToClipboard();
  window_->PlaceCaretAtEnd();
}

// A failure of the reading goes on the tape in place of the pasted number.
void Calculator::Paste() {
  // A transfer that fails throws here, before the display or the total
  // has changed.
  window_->FetchClipboard();
  window_->Clear();
  window_->PasteFromClipboard();
  // If the reading fails, the pasted text stays on display with the caret
  // after it, and the total and ResultShown keep their values.
  double value = 0;
  try {
    value = ReadSeparatedNumber(window_->Text(), separators_);
  } catch (const EMathError& failure) {
    window_->PlaceCaretAtEnd();
    displayFromUser_ = true;  // the pasted text: the record does not keep it
    Run(StepKind::PasteFailed, static_cast<double>(failure.Kind()));
  }
  Run(StepKind::Paste, value);
}

void Calculator::PasteAmount(double value) {
  state_.Sum = Rounded(value);
  state_.ItemCount = 0;
  AppendKeyed(state_.Sum, TapeMark::Pasted);
  WriteNumber(state_.Sum);
  window_->PlaceCaretAtEnd();
  state_.ResultShown = true;
}

}  // namespace zumivo
