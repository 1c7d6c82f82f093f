// What a key does when it goes down, before the text box applies it, and the
// Total command that the arrow keys and the Total button share.
#include "Calculator.h"
#include "DecimalSelector.h"

namespace zumivo {

void Calculator::Memo1KeyDown(VirtualKey key) {
  // A modifier or lock key alone edits nothing: a result stays protected
  // through a menu shortcut, a Shift, a box that closed over the window.
  if (IsModifierKey(key)) return;
  if (IsNumberRowDigit(key) && !options_.numberRow) uncountedDigits_ = true;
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
  window_.SetText(FormatDisplay(s.Sum, separators_, options_.decimals));
  s.LastResult = 0;
  s.Entry = s.Sum;
  s.ResultShown = true;
  s.KeyedSinceTotal = false;
  window_.PlaceCaretAtEnd();
}

}  // namespace zumivo
