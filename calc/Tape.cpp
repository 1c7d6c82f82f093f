#include "Tape.h"

#include <utility>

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

void Tape::SetNote(std::size_t line, std::string note) {
  auto it = extras_.find(line);
  if (it == extras_.end()) {
    if (note.empty()) return;
    it = extras_.emplace(line, TapeLineExtra{}).first;
  }
  it->second.note = std::move(note);
  if (it->second.note.empty() && !it->second.corrected) extras_.erase(it);
  for (TapeObserver* o : observers_) o->NoteChanged(line);
}

void Tape::AppendFailure(const EMathError& failure) {
  TapeMark mark = TapeMark::Overflow;
  if (dynamic_cast<const EZeroDivide*>(&failure)) mark = TapeMark::ZeroDivide;
  if (dynamic_cast<const EInvalidOp*>(&failure)) mark = TapeMark::InvalidOp;
  Append(0, mark);
}

}  // namespace zumivo
