// What the release of each key does: the keypad's arithmetic and the reading
// of the display into Entry.
#include <optional>
#include <string>
#include <utility>

#include "AddMode.h"
#include "Arithmetic.h"
#include "Calculator.h"
#include "DecimalSelector.h"
#include "MathErrors.h"
#include "ReadNumber.h"
#include "RoundingRule.h"

namespace zumivo {
namespace {

// The keys whose release has a step of its own (the table above).
bool IsBranchKey(VirtualKey key) {
  return key == vk::Delete || key == vk::Escape || key == vk::Return || IsKeypadOperator(key) ||
         IsKeypadDigit(key) || key == vk::Decimal;
}

// The pending * or /: LastResult times or divided by Entry.
Extended ChainValue(const CalculatorState& s) {
  return s.PendingOp == OpMultiply ? Multiply(s.LastResult, s.Entry)
                                   : Divide(s.LastResult, s.Entry);
}

}  // namespace

// Each key runs as a step the tape's record keeps (a failure goes on the
// tape in place of the lines the key would have added).
void Calculator::Memo1KeyUp(VirtualKey key) {
  // Modifier keys do not matter: the operation depends on the key code alone.
  if (key == vk::Delete) Run(StepKind::ClearEntry);
  if (key == vk::Escape) Run(StepKind::AllClear);
  if (key == vk::Return || key == vk::Add) Run(StepKind::Add);
  if (key == vk::Subtract) Run(StepKind::Subtract);
  if (key == vk::Multiply) Run(StepKind::Multiply);
  if (key == vk::Divide) Run(StepKind::Divide);
  if (IsKeypadDigit(key) || key == vk::Decimal) ReadEntry();
  // Any other key that changed the display's text (Backspace, a character
  // typed on the main keyboard, a word deleted) is read as a keypad digit
  // is: + adds the number the display shows, never one it showed before.
  if (!textBeforeBox_ || textBeforeBox_->key != key) return;
  const std::string before = std::move(textBeforeBox_->text);
  textBeforeBox_.reset();
  if (!IsBranchKey(key) && window_->Text() != before) ReadEntry();
}

void Calculator::ClearEntry() {
  Write("");
  state_.Entry = 0;
}

// A pending * or / survives: it now works on a LastResult of 0.
void Calculator::AllClear() {
  tape_.Append(state_.Sum, TapeMark::AllClear);
  Write("");
  state_.Sum = 0;
  state_.Entry = 0;
  state_.LastResult = 0;
  state_.ItemCount = 0;
}

void Calculator::ShowResult(double value) {
  WriteNumber(value);
}

// The number carried as the number shown, under 端数処理 (x itself without).
double Calculator::Rounded(double x) const {
  return RoundAsShown(x, options_);
}

double Calculator::RoundedSum(double x) const {
  return RoundSumAsShown(x, options_);
}

// The Entry as + or - adds it: in add mode digits keyed alone are cents.
double Calculator::AddedEntry() const {
  const bool cents = options_.decimals == Decimals::Add && state_.EntryDigitsOnly;
  return Rounded(cents ? InCents(state_.Entry) : state_.Entry);
}

void Calculator::AddOrSubtract(Sign sign) {
  // After a Total, an amount keyed since is added or subtracted like any
  // other: checking the subtotal must not drop the next amount.
  const PendingOperation op =
      state_.PendingOp == OpTotalShown && state_.KeyedSinceTotal ? OpNone : state_.PendingOp;
  const bool subtract = sign == Sign::Minus;
  CalculatorState& s = state_;
  // The amount keyed, as it is printed and used: closing a chain it is the
  // chain's last number, read as typed.
  if (op == OpNone) s.Entry = AddedEntry();
  if (op == OpMultiply || op == OpDivide) s.Entry = Rounded(s.Entry);
  const double keyed = s.Entry;

  // The value to show.
  switch (op) {
    case OpNone:
      s.LastResult = RoundedSum(Store(subtract ? Subtract(s.Sum, s.Entry) : Add(s.Sum, s.Entry)));
      break;
    case OpMultiply:
    case OpDivide: {
      const Extended chain = ChainValue(s);
      s.LastResult = Rounded(Store(subtract ? TimesMinusOne(chain) : chain));
      break;
    }
    default:  // OpTotalShown: nothing computed; the Total command left 0 here
      break;
  }
  ShowResult(s.LastResult);

  // The running total.  The end of a * or / chain can overflow the total
  // although the chain's value did not; the key then still completes, with
  // the total unchanged, and reports the overflow at its end.
  bool totalOverflowed = false;
  if (op == OpNone) {
    s.Sum = s.LastResult;  // Sum ± Entry: the value shown above
    if (subtract) s.Entry = static_cast<double>(TimesMinusOne(s.Entry));
  } else {
    const Extended total = Add(s.Sum, s.LastResult);
    totalOverflowed = OverflowsDouble(total);
    if (!totalOverflowed) {
      // Rounding as shown can carry the largest totals beyond the doubles.
      const auto rounded = MathFailureOf([&] { s.Sum = RoundedSum(static_cast<double>(total)); });
      totalOverflowed = rounded.has_value();
    }
    s.Entry = s.LastResult;
  }
  RecordAddOrSubtract(op, subtract, keyed, totalOverflowed);
  // Without Repeat, a second + adds nothing.
  if (!options_.repeat) s.Entry = 0;
  s.ResultShown = true;
  s.PendingOp = OpNone;
  window_->PlaceCaretAtEnd();

  if (totalOverflowed) throw EOverflow();
}

void Calculator::MultiplyOrDivide(PendingOperation next) {
  CalculatorState& s = state_;
  switch (s.PendingOp) {
    case OpMultiply:
    case OpDivide:
      s.Entry = Rounded(s.Entry);
      s.LastResult = Rounded(Store(ChainValue(s)));
      break;
    default:  // OpNone, OpTotalShown: the chain starts with Entry
      s.Entry = Rounded(s.Entry);
      s.LastResult = s.Entry;
      break;
  }
  AppendKeyed(s.Entry, next == OpMultiply ? TapeMark::Multiply : TapeMark::Divide);
  ShowResult(s.LastResult);
  s.ResultShown = true;
  s.PendingOp = next;
  window_->PlaceCaretAtEnd();
}

// The lines of a + or - key that has computed its value (op is the operation
// that was pending, keyed the Entry it started with).  A closed chain prints
// its last number, then the amount that went into the total, so that the old
// total plus (minus) that amount is the new total.  When the total overflowed
// it kept its old value: the chain still closed, but no amount went in, and
// the failure line follows.
void Calculator::RecordAddOrSubtract(PendingOperation op, bool subtract, double keyed,
                                     bool totalOverflowed) {
  const TapeMark mark = subtract ? TapeMark::Subtract : TapeMark::Add;
  if (op == OpNone) {
    AppendKeyed(keyed, mark);
    ++state_.ItemCount;
    return;
  }
  if (op == OpMultiply || op == OpDivide) AppendKeyed(keyed, TapeMark::Equals);
  if (totalOverflowed) return;
  // The 0 + after a total with nothing keyed is no item.
  if (op != OpTotalShown) ++state_.ItemCount;
  // The value shown is already signed; the tape shows it unsigned by its mark.
  const double last = state_.LastResult;
  tape_.Append(subtract ? static_cast<double>(TimesMinusOne(last)) : last, mark);
}

void Calculator::ReadEntry() {
  state_.ResultShown = false;
  // The display may hold separators: a result edited by the user (1,234 with
  // a 5 typed after it) must read as 12345, not 1, and the decimal
  // separator the keypad types must read as the point.
  double value = 0;
  const std::string text = window_->Text();
  try {
    value = ReadSeparatedNumber(text, separators_);
  } catch (const EMathError& failure) {
    Run(StepKind::ReadFailed, static_cast<double>(failure.Kind()));
  }
  EnterAmount(value, IsDigitsOnly(text, separators_));
}

}  // namespace zumivo
