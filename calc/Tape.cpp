#include "Tape.h"

#include "MathErrors.h"

namespace zumivo {

std::string_view MarkText(TapeMark mark) {
  switch (mark) {
    case TapeMark::Add: return "+";
    case TapeMark::Subtract: return "-";
    case TapeMark::Multiply: return "×";
    case TapeMark::Divide: return "÷";
    case TapeMark::Equals: return "=";
    case TapeMark::Total: return "◇";
    case TapeMark::TotalCleared: return "*";
    case TapeMark::AllClear: return "C";
    case TapeMark::Pasted: return "P";
    case TapeMark::ZeroDivide:
    case TapeMark::InvalidOp:
    case TapeMark::Overflow: break;
  }
  return "!";
}

bool IsFailure(TapeMark mark) {
  return mark == TapeMark::ZeroDivide || mark == TapeMark::InvalidOp || mark == TapeMark::Overflow;
}

namespace {

// The failures themselves hold the class names and messages; one of each
// serves every line.
const EMathError& Failure(TapeMark mark) {
  static const EZeroDivide zeroDivide;
  static const EInvalidOp invalidOp;
  static const EOverflow overflow;
  if (mark == TapeMark::ZeroDivide) return zeroDivide;
  if (mark == TapeMark::InvalidOp) return invalidOp;
  return overflow;
}

}  // namespace

std::string_view FailureClassName(TapeMark mark) {
  return Failure(mark).ClassName();
}

std::string_view FailureMessage(TapeMark mark) {
  return Failure(mark).what();
}

void Tape::AppendFailure(const EMathError& failure) {
  TapeMark mark = TapeMark::Overflow;
  if (dynamic_cast<const EZeroDivide*>(&failure)) mark = TapeMark::ZeroDivide;
  if (dynamic_cast<const EInvalidOp*>(&failure)) mark = TapeMark::InvalidOp;
  Append(0, mark);
}

}  // namespace zumivo
