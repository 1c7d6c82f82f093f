// The adding machine's whole memory and every operation that changes it.
// The window delivers its events here; the order of steps inside each
// operation is kept here, so the window only routes.
#pragma once

#include <cstdint>

#include "CalculatorWindow.h"
#include "Separators.h"
#include "Tape.h"
#include "VirtualKeys.h"

namespace zumivo {

// What the next + or - (or * or /) works on.  The numbers are the ones the
// conformance driver prints.
enum class PendingOperation : std::int32_t {
  OpNone = 0,        // nothing pending: + and - work on the running total
  OpMultiply = 1,    // a * chain is open
  OpDivide = 2,      // a / chain is open
  OpTotalShown = 9,  // the Total command showed the total: given again, it clears it
};
using enum PendingOperation;

struct CalculatorState {
  double Sum = 0;            // the running total
  double Entry = 0;          // the operand of the next operator key
  double LastResult = 0;     // the value last computed or taken over by an operator key
  bool ResultShown = false;  // while the display holds a value we wrote
  PendingOperation PendingOp = OpNone;
};

class Calculator {
 public:
  explicit Calculator(CalculatorWindow& window, CalculatorState initial = {})
      : window_(window), state_(initial) {}

  const CalculatorState& State() const { return state_; }

  // The separators the display is written and read with; "," and "." until
  // told otherwise.  The window hands over the user's at start.
  const Separators& NumberSeparators() const { return separators_; }
  void UseSeparators(const Separators& separators) { separators_ = separators; }

  // The tape of what the keys did, appended to by the operations below.
  Tape& GetTape() { return tape_; }
  const Tape& GetTape() const { return tape_; }

  // A key went down in the display, before the text box applies it: decides
  // whether a result on display is replaced or kept for editing; the arrow
  // keys give the Total command.
  void Memo1KeyDown(VirtualKey key);

  // A key came up in the display, after the text box applied it: reads the
  // display into Entry (keypad digits and point) or performs the operator.
  // Throws an EMathError at the failing step; what earlier steps did stays.
  void Memo1KeyUp(VirtualKey key);

  // Shows the running total; given twice with no operator key released in
  // between, clears it.
  void DoTotal();

  // The Copy command: the whole display text to the clipboard.
  void Copy();

  // The Paste command: the clipboard's number becomes the running total.
  // Throws EOverflow (and changes neither Sum nor ResultShown) when the
  // number overflows while it is read, and EClipboardUnreadable (changing
  // nothing at all) when the clipboard's text cannot be transferred.
  void Paste();

 private:
  void ClearEntry();
  void AllClear();
  enum class Sign { Plus, Minus };
  void AddOrSubtract(Sign sign);
  void MultiplyOrDivide(PendingOperation next);
  void RecordAddOrSubtract(PendingOperation op, bool subtract, double keyed, bool totalOverflowed);
  void ReadEntry();
  void ShowResult(double value);

  CalculatorWindow& window_;
  CalculatorState state_;
  Separators separators_;
  Tape tape_;
};

}  // namespace zumivo
