/*
 * Maps tape marks to their text and to math failures, and keeps the notes and corrections attached
 * to tape lines in step with the lines. extras_ is ordered by line index and holds entries just
 * for lines that need one; notedLines_ counts those with a note, so code that changes notes must
 * adjust it too. SetNote, TakeContents and PrependContents tell the observers after the state is
 * updated, while the other mutators here notify nobody.
 */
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
    case TapeMark::Count: return "件";
    case TapeMark::GrandTotal: return "G◇";
    case TapeMark::GrandTotalCleared: return "G*";
    case TapeMark::MemoryPlus: return "M+";
    case TapeMark::MemoryMinus: return "M-";
    case TapeMark::MemoryRecall: return "◇M";
    case TapeMark::MemoryCleared: return "*M";
    case TapeMark::Percent: return "%";
    case TapeMark::TaxExcluded: return "税抜";
    case TapeMark::Tax: return "税";
    case TapeMark::TaxIncluded: return "税込";
    case TapeMark::NonAdd: return "#";
    case TapeMark::ZeroDivide:
    case TapeMark::InvalidOp:
    case TapeMark::Overflow: break;
  }
  // The failure marks break out of the switch to share this text, so the kind can be told from the
  // mark but not from the text.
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

// Any mark but the two tested gives Overflow, even Add, so ask IsFailure first.
MathFailure FailureOf(TapeMark mark) {
  if (mark == TapeMark::ZeroDivide) return MathFailure::ZeroDivide;
  if (mark == TapeMark::InvalidOp) return MathFailure::InvalidOp;
  return MathFailure::Overflow;
}

namespace {

std::size_t NotedLines(const Tape::LineExtras& extras) {
  return static_cast<std::size_t>(std::count_if(
      extras.begin(), extras.end(), [](const auto& extra) { return !extra.second.note.empty(); }));
}

}  // namespace

void Tape::SetNote(std::size_t line, std::string note) {
  auto it = extras_.find(line);
  if (it == extras_.end()) {
    if (note.empty()) return;
    it = extras_.emplace(line, TapeLineExtra{}).first;
  }
  // Old note out, new note in: replacing one note by another nets 0, clearing it nets -1. This
  // must precede the move, which leaves note unspecified.
  notedLines_ -= it->second.note.empty() ? 0 : 1;
  notedLines_ += note.empty() ? 0 : 1;
  it->second.note = std::move(note);
  if (it->second.Empty()) extras_.erase(it);
  for (TapeObserver* o : observers_) o->NoteChanged(line);
}

Tape::LineExtras Tape::TakeExtrasFrom(std::size_t from) {
  LineExtras taken;
  for (auto it = extras_.lower_bound(from); it != extras_.end();) {
    notedLines_ -= it->second.note.empty() ? 0 : 1;
    // it++ steps on before extract unlinks the node, so the loop's iterator stays valid. Keys keep
    // their old line numbers.
    taken.insert(taken.end(), extras_.extract(it++));
  }
  return taken;
}

void Tape::PutExtra(std::size_t line, TapeLineExtra extra) {
  if (extra.note.empty() && !extra.corrected) return;
  TapeLineExtra& kept = extras_[line];
  notedLines_ -= kept.note.empty() ? 0 : 1;
  notedLines_ += extra.note.empty() ? 0 : 1;
  // The text already on the line survives; the one that came with extra is discarded.
  extra.text = std::move(kept.text);
  kept = std::move(extra);
}

void Tape::DropTextsFrom(std::size_t from) {
  for (auto it = extras_.lower_bound(from); it != extras_.end();) {
    it->second.text.clear();
    if (it->second.Empty())
      it = extras_.erase(it);
    else
      ++it;
  }
}

void Tape::SetCorrected(std::size_t line, bool corrected, double original) {
  TapeLineExtra& extra = extras_[line];
  extra.corrected = corrected;
  extra.originalAmount = corrected ? original : 0;
  if (extra.Empty()) extras_.erase(line);
}

Tape::Contents Tape::TakeContents() {
  Contents contents{std::move(lines_), std::move(extras_)};
  lines_ = {};
  extras_ = {};
  notedLines_ = 0;
  for (TapeObserver* o : observers_) o->Cleared();
  return contents;
}

void Tape::PrependContents(Contents contents) {
  const std::size_t oldSize = lines_.size();
  const std::size_t shift = contents.lines.size();
  contents.lines.insert(contents.lines.end(), lines_.begin(), lines_.end());
  lines_ = std::move(contents.lines);
  for (auto& [line, extra] : extras_)
    contents.extras.emplace_hint(contents.extras.end(), line + shift, std::move(extra));
  extras_ = std::move(contents.extras);
  notedLines_ = NotedLines(extras_);
  for (TapeObserver* o : observers_) o->LinesReplaced(0, oldSize);
}

}  // namespace zumivo
