#include "Tape.h"

#include <utility>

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

TapeMark FailureMark(MathFailure kind) {
  switch (kind) {
    case MathFailure::ZeroDivide: return TapeMark::ZeroDivide;
    case MathFailure::InvalidOp: return TapeMark::InvalidOp;
    case MathFailure::Overflow: break;
  }
  return TapeMark::Overflow;
}

MathFailure FailureOf(TapeMark mark) {
  if (mark == TapeMark::ZeroDivide) return MathFailure::ZeroDivide;
  if (mark == TapeMark::InvalidOp) return MathFailure::InvalidOp;
  return MathFailure::Overflow;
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

}  // namespace zumivo
