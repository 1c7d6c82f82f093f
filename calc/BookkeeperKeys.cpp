// The bookkeeper's commands: percent, tax, memory, grand total and the
// non-add number.  Each works on the amount at hand as + would, shows its
// result as + shows one, and computes everything before it prints or
// changes anything, so that a failure leaves the registers as they were.
#include "Arithmetic.h"
#include "Calculator.h"
#include "MathErrors.h"
#include "RoundingRule.h"

namespace zumivo {
namespace {

constexpr double kHundred = 100;

bool ChainOpen(const CalculatorState& s) {
  return s.PendingOp == OpMultiply || s.PendingOp == OpDivide;
}

}  // namespace

void Calculator::DoCommand(BookkeeperCommand command) {
  switch (command) {
    case BookkeeperCommand::Percent:
      // Without a * or / to take the percentage of, % is no step at all.
      if (ChainOpen(state_)) Run(StepKind::Percent);
      break;
    case BookkeeperCommand::TaxIncluded: Run(StepKind::TaxIncluded); break;
    case BookkeeperCommand::TaxExcluded: Run(StepKind::TaxExcluded); break;
    case BookkeeperCommand::MemoryPlus: Run(StepKind::MemoryPlus); break;
    case BookkeeperCommand::MemoryMinus: Run(StepKind::MemoryMinus); break;
    case BookkeeperCommand::MemoryRecall: Run(StepKind::MemoryRecall); break;
    case BookkeeperCommand::MemoryClear: Run(StepKind::MemoryClear); break;
    case BookkeeperCommand::GrandTotal: Run(StepKind::GrandTotal); break;
    case BookkeeperCommand::NonAdd:
      // The record keeps the text, which a replay cannot read off a display.
      nonAddTexts_.push_back(window_->Text());
      Run(StepKind::NonAdd, static_cast<double>(nonAddTexts_.size() - 1));
      break;
  }
}

// A: what + would add.  With a chain open, the chain's value, worked from
// its last number keyed; otherwise the Entry as + reads it.
struct Calculator::AmountAtHand {
  double keyed;   // the number keyed: the chain's last, or A itself
  double amount;  // A
  bool chain;
};

Calculator::AmountAtHand Calculator::WorkOutAmountAtHand() {
  const CalculatorState& s = state_;
  if (ChainOpen(s)) {
    const double last = Rounded(s.Entry);
    const double value = Rounded(Store(s.PendingOp == OpMultiply ? Multiply(s.LastResult, last)
                                                                 : Divide(s.LastResult, last)));
    return {last, value, true};
  }
  const double a = AddedEntry();
  return {a, a, false};
}

// A closed chain prints its last number as + prints it, then A.
void Calculator::PrintAmountAtHand(const AmountAtHand& at, TapeMark mark) {
  if (at.chain) {
    AppendKeyed(at.keyed, TapeMark::Equals);
    tape_.Append(at.amount, mark);
  } else {
    AppendKeyed(at.amount, mark);
  }
}

// A command's result on display, as + leaves its result; + after a Total
// adds it like a keyed amount.
void Calculator::ShowCommandResult(double value) {
  CalculatorState& s = state_;
  WriteNumber(value);
  s.Entry = value;
  s.LastResult = value;
  s.ResultShown = true;
  s.PendingOp = OpNone;
  s.KeyedSinceTotal = true;
  window_->PlaceCaretAtEnd();
}

// A register shown as if its value were keyed: it is the operand of the
// next operator key, and the next digit starts a new amount.
void Calculator::ShowAsKeyed(double value) {
  CalculatorState& s = state_;
  WriteNumber(value);
  s.Entry = value;
  s.ResultShown = true;
  s.KeyedSinceTotal = true;
  window_->PlaceCaretAtEnd();
}

// LastResult × Entry ÷ 100 with * open (15 % of 200 is 30); LastResult ÷
// Entry × 100 with / open (30 of 200 is 15 %).
void Calculator::Percent() {
  const CalculatorState& s = state_;
  if (!ChainOpen(s)) return;
  const double keyed = Rounded(s.Entry);
  const double result = Rounded(
      s.PendingOp == OpMultiply ? Store(Divide(Store(Multiply(s.LastResult, keyed)), kHundred))
                                : Store(Multiply(Store(Divide(s.LastResult, keyed)), kHundred)));
  AppendKeyed(keyed, TapeMark::Percent);
  tape_.Append(result, TapeMark::Equals);
  ShowCommandResult(result);
}

// The tax on A at the rate, and A with it.
void Calculator::TaxIncluded() {
  const AmountAtHand at = WorkOutAmountAtHand();
  const double tax = Rounded(Store(Divide(Store(Multiply(at.amount, options_.taxRate)), kHundred)));
  const double with = RoundedSum(Store(Add(at.amount, tax)));
  PrintAmountAtHand(at, TapeMark::TaxExcluded);
  tape_.Append(tax, TapeMark::Tax);
  tape_.Append(with, TapeMark::TaxIncluded);
  ShowCommandResult(with);
}

// A as a price with tax: the price without it, and the tax it held.  Under
// 端数処理 the tax is rounded and the price follows from it, so that the
// two printed parts add up to A.
void Calculator::TaxExcluded() {
  const AmountAtHand at = WorkOutAmountAtHand();
  const double exact =
      Store(Divide(Store(Multiply(at.amount, kHundred)), Store(Add(kHundred, options_.taxRate))));
  double tax = Store(Subtract(at.amount, exact));
  double without = exact;
  if (RoundingInEffect(options_)) {
    tax = Rounded(tax);
    without = Rounded(Store(Subtract(at.amount, tax)));
  }
  PrintAmountAtHand(at, TapeMark::TaxIncluded);
  tape_.Append(tax, TapeMark::Tax);
  tape_.Append(without, TapeMark::TaxExcluded);
  ShowCommandResult(without);
}

void Calculator::MemoryPlusOrMinus(Sign sign) {
  const bool minus = sign == Sign::Minus;
  const AmountAtHand at = WorkOutAmountAtHand();
  const double memory =
      Rounded(Store(minus ? Subtract(state_.Memory, at.amount) : Add(state_.Memory, at.amount)));
  PrintAmountAtHand(at, minus ? TapeMark::MemoryMinus : TapeMark::MemoryPlus);
  state_.Memory = memory;
  ShowCommandResult(at.amount);
}

// MR, and MC (which then clears the memory).  The chain stays open, so
// that 3 * MR + multiplies by the memory.
void Calculator::RecallMemory(bool clear) {
  const double memory = state_.Memory;
  tape_.Append(memory, clear ? TapeMark::MemoryCleared : TapeMark::MemoryRecall);
  ShowAsKeyed(memory);
  if (clear) state_.Memory = 0;
}

// GT shows the grand total; given again straight after, it clears it.
void Calculator::ShowGrandTotal() {
  CalculatorState& s = state_;
  const bool clears = s.GrandTotalShown;
  tape_.Append(s.GrandTotal, clears ? TapeMark::GrandTotalCleared : TapeMark::GrandTotal);
  ShowAsKeyed(s.GrandTotal);
  s.PendingOp = OpNone;
  if (clears) s.GrandTotal = 0;
  s.GrandTotalShown = !clears;
}

// The display's text on the tape as it was typed; the display and Entry
// are cleared, and nothing else changes.
void Calculator::NonAdd(std::size_t text) {
  if (!nonAddTexts_[text].empty()) tape_.AppendText(nonAddTexts_[text]);
  Write("");
  state_.Entry = 0;
}

}  // namespace zumivo
