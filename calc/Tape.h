// The tape: one line per amount, operator and total, as a paper adding
// machine prints them, so the user can check a column of figures afterwards.
//
// The calculator appends each line as the step it records happens.  Each
// `+` or `-` line holds exactly what the key did to the running total: the
// old total plus (or minus) the amount, one extended operation and one store,
// gives the new total bit for bit (under 端数処理, that rounded as shown:
// RoundingRule.h).  Starting from 0, again from 0 after each
// `*` and `C` line and from the amount of each `P` line, the `+` and `-` lines
// in order rebuild the running total at every step.
//
// A line is 16 bytes, so a whole day's work (a million lines) costs 16 MB,
// 32 MB at worst while the storage grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "MathErrors.h"
#include "TapeObserver.h"

namespace zumivo {

enum class TapeMark : std::uint8_t {
  Add,           // "+": the amount added to the total
  Subtract,      // "-": the amount subtracted from the total
  Multiply,      // "×": a number the * key took into its chain
  Divide,        // "÷": a number the / key took into its chain
  Equals,        // "=": the last number of a chain that + or - closed
  Total,         // "◇": the total, shown
  TotalCleared,  // "*": the total, shown a second time and so cleared
  AllClear,      // "C": the total that Escape cleared
  Pasted,        // "P": the pasted number, now the total
  // "!": the failure the exception box reported, in place of the lines the
  // failed key would have printed.  The amount is meaningless.
  ZeroDivide,
  InvalidOp,
  Overflow,
  // The bookkeeper's commands, after the failures so that a kept tape's
  // lines keep their numbers.
  Count,              // "件": the item count, before a total's line
  GrandTotal,         // "G◇": the grand total, shown
  GrandTotalCleared,  // "G*": the grand total, shown again and so cleared
  MemoryPlus,         // "M+": the amount added to the memory
  MemoryMinus,        // "M-": the amount subtracted from the memory
  MemoryRecall,       // "◇M": the memory, shown
  MemoryCleared,      // "*M": the memory, shown and then cleared
  Percent,            // "%": the percentage keyed; its result follows as "="
  TaxExcluded,        // "税抜": an amount without tax
  Tax,                // "税": the tax on or in an amount
  TaxIncluded,        // "税込": an amount with tax
  // "#": a number that is no amount (an invoice number, a date), printed as
  // its text was typed; the amount is meaningless, the text is the tape's.
  NonAdd,
};

struct TapeLine {
  double amount;
  TapeMark mark;
};
static_assert(sizeof(TapeLine) == 16);

// What few lines carry beyond their amount and mark: the user's note, for
// a line whose amount a correction changed, the amount first keyed, and for
// a "#" line, its text.  Kept apart from the lines, so that a line without
// them stays 16 bytes; held here, so that everything that takes a line's
// extras (the kept tape, files, copy, print) takes a "#" line's text too.
struct TapeLineExtra {
  std::string note;           // UTF-8; empty: none
  bool corrected = false;     // the amount was changed by a correction
  double originalAmount = 0;  // the amount as first keyed, when corrected
  std::string text;           // a "#" line's text as typed; empty: none
  // Nothing to carry: the line needs no extras.
  bool Empty() const { return note.empty() && !corrected && text.empty(); }
};

// The mark as printed on the tape, in UTF-8 ("!" for every failure).
std::string_view MarkText(TapeMark mark);
bool IsFailure(TapeMark mark);
// The line of a failure, and back: the kind of failure a line records.
TapeMark FailureMark(MathFailure kind);
MathFailure FailureOf(TapeMark mark);  // mark: IsFailure
// For a failure line: the failure's class name (EZeroDivide, EInvalidOp,
// EOverflow) and its message (as EMathError::what() gives it).
inline std::string_view FailureClassName(TapeMark mark) {
  return ClassName(FailureOf(mark));
}
inline std::string_view FailureMessage(TapeMark mark) {
  return Message(FailureOf(mark));
}

class Tape {
 public:
  void Append(double amount, TapeMark mark) {
    lines_.push_back(TapeLine{amount, mark});
    if (rewriting_) return;
    for (TapeObserver* o : observers_) o->LinesAppended(lines_.size() - 1);
  }
  void AppendFailure(MathFailure kind) { Append(0, FailureMark(kind)); }
  // A "#" line holding text.
  void AppendText(std::string text) {
    if (!text.empty()) extras_[lines_.size()].text = std::move(text);
    Append(0, TapeMark::NonAdd);
  }
  void Clear() {
    lines_.clear();
    lines_.shrink_to_fit();
    extras_.clear();
    notedLines_ = 0;
    for (TapeObserver* o : observers_) o->Cleared();
  }

  std::size_t Size() const { return lines_.size(); }
  const TapeLine& operator[](std::size_t i) const { return lines_[i]; }
  const std::vector<TapeLine>& Lines() const { return lines_; }

  // A "#" line's text, "" for every other line.
  std::string_view Text(std::size_t line) const {
    const auto it = extras_.find(line);
    return it == extras_.end() ? std::string_view{} : std::string_view{it->second.text};
  }

  // The line's note, "" when it has none.
  std::string_view Note(std::size_t line) const {
    const auto it = extras_.find(line);
    return it == extras_.end() ? std::string_view{} : std::string_view{it->second.note};
  }
  void SetNote(std::size_t line, std::string note);
  // Asked at every paint of the tape, so it is counted, not searched.
  bool HasNotes() const { return notedLines_ > 0; }
  // The line's extras, or nullptr when it has none.
  const TapeLineExtra* Extra(std::size_t line) const {
    const auto it = extras_.find(line);
    return it == extras_.end() ? nullptr : &it->second;
  }

  // A correction works the tape out again from a line on: it cuts the tape
  // to `keep` lines, appends the new ones, and then observers hear of it
  // once, as lines replaced from `from` (at or after `keep`) on.
  void BeginRewrite(std::size_t keep) {
    rewriteOldSize_ = lines_.size();
    lines_.resize(keep);
    DropTextsFrom(keep);
    rewriting_ = true;
  }
  void EndRewrite(std::size_t from) {
    rewriting_ = false;
    for (TapeObserver* o : observers_) o->LinesReplaced(from, rewriteOldSize_);
  }
  // By line number, in order: a correction near the end takes the extras
  // of the few lines it rewrites without looking at the others.
  using LineExtras = std::map<std::size_t, TapeLineExtra>;
  // The extras of lines from `from` on, taken off the tape, and put back
  // (during a rewrite, where the lines they belong to now are).  A "#"
  // line's text is the replay's: putting extras back keeps it.
  LineExtras TakeExtrasFrom(std::size_t from);
  void PutExtra(std::size_t line, TapeLineExtra extra);
  // Marks the line as corrected from `original` (or not, when the amount is
  // the original again), keeping its note.
  void SetCorrected(std::size_t line, bool corrected, double original);

  // The whole tape taken off (so that clearing it can be undone), and put
  // back in front of whatever was appended since.
  struct Contents {
    std::vector<TapeLine> lines;
    LineExtras extras;
  };
  Contents TakeContents();
  void PrependContents(Contents contents);

  // Observers hear of every change, in the order they were added; the tape
  // does not own them, and each must be removed before it goes away.
  void AddObserver(TapeObserver* observer) { observers_.push_back(observer); }
  void RemoveObserver(TapeObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
  }

 private:
  std::vector<TapeLine> lines_;
  // The replay of a rewrite prints its "#" lines' texts again.
  void DropTextsFrom(std::size_t from);

  LineExtras extras_;
  std::size_t notedLines_ = 0;  // the extras whose note is not empty
  std::vector<TapeObserver*> observers_;
  bool rewriting_ = false;
  std::size_t rewriteOldSize_ = 0;
};

}  // namespace zumivo
