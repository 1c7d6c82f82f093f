// What a key does when it goes down, before the text box applies it, and the
// Total command that the arrow keys and the Total button share.
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "Arithmetic.h"
#include "Calculator.h"
#include "DecimalSelector.h"
#include "MathErrors.h"

namespace zumivo {
namespace {

// Keys that move the caret or the focus, or only modify other keys: the
// display's text stays what it was.
bool LeavesTextAlone(VirtualKey key) {
  switch (key) {
    case vk::Tab:
    case vk::Shift:
    case vk::Control:
    case vk::Menu:
    case vk::Pause:
    case vk::Capital:
    case vk::Escape:
    case vk::Prior:
    case vk::Next:
    case vk::End:
    case vk::Home:
    case vk::Insert:
    case vk::LWin:
    case vk::Apps:
    case vk::NumLock:
    case vk::Scroll: return true;
    default: return IsArrow(key) || (key >= vk::F1 && key <= vk::F12);
  }
}

}  // namespace

// The grand total with a cleared total added.  The Total command clears
// the total whatever the grand total can take: where the addition fails,
// the grand total becomes what the failure leaves (an infinity, or NAN for
// infinities of both signs), which GT then shows.
double Calculator::WithTotalCleared(double grand, double total) const {
  double sum = 0;
  const auto failure = MathFailureOf([&] { sum = RoundedSum(Store(Add(grand, total))); });
  if (!failure) return sum;
  if (*failure == MathFailure::Overflow) {
    return std::copysign(std::numeric_limits<double>::infinity(), grand + total);
  }
  return std::numeric_limits<double>::quiet_NaN();
}

void Calculator::Memo1KeyDown(VirtualKey key) {
  // A modifier or lock key alone edits nothing: a result stays protected
  // through a menu shortcut, a Shift, a box that closed over the window.
  if (IsModifierKey(key)) return;
  textBeforeBox_.reset();
  // The text before the key: one the key changes, by the result it clears
  // as much as by what the text box then does with it, is read at its
  // release (Memo1KeyUp).  The Total command's text is the calculator's own.
  std::string before = window_->Text();
  // The key types into the display (or moves in it): from now on its text
  // is the user's until the calculator writes it again.  An operator only
  // leaves its own character in the emptied display, which a replay types
  // again; keys that move the caret or the focus leave the text alone.
  if (!IsKeypadOperator(key) && !LeavesTextAlone(key)) displayFromUser_ = true;
  // The keys whose going down changes more than the text typed are kept
  // for a replay: those that end a result's protection, and the operators,
  // which clear the display (and leave their character there if their
  // release fails).
  if (!IsLetterOrDigitKey(key) || IsKeypadOperator(key)) NoteKeyDown(key);
  KeyDownEffects(key);
  if (IsArrow(key)) {
    DoTotal();
    before = window_->Text();
  }
  textBeforeBox_ = KeyDownText{key, std::move(before)};
}

void Calculator::KeyDownEffects(VirtualKey key) {
  // Any key that is not a letter or digit ends a result's protection, so the
  // user can edit it (Backspace, Home, or even a lone Ctrl).
  if (!IsLetterOrDigitKey(key)) state_.ResultShown = false;
  // A digit after a result starts a new number; an operator always replaces
  // the display with its own character, which its release then overwrites.
  if (state_.ResultShown || IsKeypadOperator(key)) window_->Clear();
}

void Calculator::DoTotal() {
  Run(StepKind::Total);
}

void Calculator::ShowTotal() {
  CalculatorState& s = state_;
  const bool clears = s.PendingOp == OpTotalShown;
  if (options_.itemCount) tape_.Append(static_cast<double>(s.ItemCount), TapeMark::Count);
  tape_.Append(s.Sum, clears ? TapeMark::TotalCleared : TapeMark::Total);
  if (clears) {
    s.GrandTotal = WithTotalCleared(s.GrandTotal, s.Sum);
    s.Sum = 0;
    s.ItemCount = 0;
    s.PendingOp = OpNone;
  } else {
    s.PendingOp = OpTotalShown;
  }
  WriteNumber(s.Sum);
  s.LastResult = 0;
  s.Entry = s.Sum;
  s.ResultShown = true;
  s.KeyedSinceTotal = false;
  window_->PlaceCaretAtEnd();
}

}  // namespace zumivo
