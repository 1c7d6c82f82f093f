// What a key does when it goes down, before the text box applies it, and the
// Total command that the arrow keys and the Total button share.
#include "Calculator.h"
#include "FormatDisplay.h"

namespace zumivo {

void Calculator::Memo1KeyDown(VirtualKey key) {
  // Any key that is not a letter or digit ends a result's protection, so the
  // user can edit it (Backspace, Home, or even a lone Ctrl).
  if (!IsLetterOrDigitKey(key)) state_.ResultShown = false;
  // A digit after a result starts a new number; an operator always replaces
  // the display with its own character, which its release then overwrites.
  if (state_.ResultShown || IsKeypadOperator(key)) window_.Clear();
  if (IsArrow(key)) DoTotal();
}

void Calculator::DoTotal() {
  CalculatorState& s = state_;
  tape_.Append(s.Sum, s.PendingOp == OpTotalShown ? TapeMark::TotalCleared : TapeMark::Total);
  if (s.PendingOp == OpTotalShown) {
    s.Sum = 0;
    s.PendingOp = OpNone;
  } else {
    s.PendingOp = OpTotalShown;
  }
  window_.SetText(FormatDisplay(s.Sum, separators_));
  s.LastResult = 0;
  s.Entry = s.Sum;
  s.ResultShown = true;
  window_.PlaceCaretAtEnd();
}

}  // namespace zumivo
