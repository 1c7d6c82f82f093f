// Corrections and deletions of tape lines: the record of steps is replayed
// from the checkpoint before the changed step, through the same operations
// the keys ran, into a display of its own; the tape from that step on is
// written anew and its observers hear of it once.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "Calculator.h"
#include "MathErrors.h"
#include "ReplayWindow.h"

namespace zumivo {
namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

// The step that wrote the line: the last one that began at or before it.
std::size_t Calculator::StepOfLine(std::size_t line) const {
  const auto after = std::upper_bound(steps_.begin(), steps_.end(), line,
                                      [](std::size_t l, const KeyedStep& s) { return l < s.line; });
  return static_cast<std::size_t>(after - steps_.begin()) - 1;
}

TapeEditRefusal Calculator::CanCorrect(std::size_t line) const {
  if (line >= tape_.Size()) return TapeEditRefusal::NoSuchLine;
  if (steps_.empty() || steps_.front().line > line) return TapeEditRefusal::NotKeyed;
  const KeyedStep& step = steps_[StepOfLine(line)];
  if (step.line != line || (step.flags & step::KeyedLine) == 0) return TapeEditRefusal::NotKeyed;
  return TapeEditRefusal::None;
}

TapeEditRefusal Calculator::CanDelete(std::size_t line) const {
  if (const TapeEditRefusal why = CanCorrect(line); why != TapeEditRefusal::None) return why;
  const TapeMark mark = tape_[line].mark;
  if (mark != TapeMark::Add && mark != TapeMark::Subtract) return TapeEditRefusal::NotDeletable;
  return TapeEditRefusal::None;
}

TapeEditRefusal Calculator::CorrectLine(std::size_t line, double amount) {
  if (const TapeEditRefusal why = CanCorrect(line); why != TapeEditRefusal::None) return why;
  if (!std::isfinite(amount)) return TapeEditRefusal::NotFinite;
  const std::size_t index = StepOfLine(line);
  KeyedStep step = steps_[index];
  if (step.kind != StepKind::Paste && std::signbit(amount)) return TapeEditRefusal::Negative;

  const TapeLineExtra* extra = tape_.Extra(line);
  const double original = extra && extra->corrected ? extra->originalAmount : tape_[line].amount;
  step.amount = amount;
  // The amount given is the amount as it stands on the line, not digits to
  // be read as cents again.
  step.flags &= static_cast<std::uint8_t>(~step::DigitsOnly);
  Rework(index, 1, {&step, 1});
  // The step's first line is still its keyed one: the steps before it did
  // not change, so neither did where it begins.
  tape_.SetCorrected(line, !SameBits(tape_[line].amount, original), original);
  tape_.EndRewrite(line);
  return TapeEditRefusal::None;
}

TapeEditRefusal Calculator::DeleteLine(std::size_t line, DeletedStep* deleted) {
  if (const TapeEditRefusal why = CanDelete(line); why != TapeEditRefusal::None) return why;
  const std::size_t index = StepOfLine(line);
  if (deleted) *deleted = DeletedStep{index, steps_[index]};
  Rework(index, 1, {});
  tape_.EndRewrite(line);
  return TapeEditRefusal::None;
}

void Calculator::UndeleteLine(const DeletedStep& deleted) {
  Rework(deleted.index, 0, {&deleted.step, 1});
  tape_.EndRewrite(steps_[deleted.index].line);
}

Calculator::ClearedTape Calculator::ClearTape() {
  ClearedTape cleared;
  cleared.steps = std::move(steps_);
  cleared.checkpoints = std::move(checkpoints_);
  cleared.startDisplay = std::move(startDisplay_);
  cleared.startDisplayKnown = startDisplayKnown_;
  steps_ = {};
  cleared.contents = tape_.TakeContents();  // Cleared() starts the record again
  return cleared;
}

void Calculator::RestoreClearedTape(ClearedTape cleared) {
  const auto lines = static_cast<std::uint32_t>(cleared.contents.lines.size());
  const std::size_t steps = cleared.steps.size();
  for (KeyedStep& step : steps_) step.line += lines;
  for (StateCheckpoint& checkpoint : checkpoints_) checkpoint.step += steps;
  // Each kept state moves to the slot of its step's new number.
  const auto recent = recent_;
  ForgetRecentCheckpoints();
  for (StateCheckpoint checkpoint : recent) {
    if (checkpoint.step > steps_.size()) continue;
    checkpoint.step += steps;
    recent_[checkpoint.step % kCheckpointEvery] = checkpoint;
  }
  cleared.steps.insert(cleared.steps.end(), steps_.begin(), steps_.end());
  steps_ = std::move(cleared.steps);
  cleared.checkpoints.insert(cleared.checkpoints.end(), checkpoints_.begin(), checkpoints_.end());
  checkpoints_ = std::move(cleared.checkpoints);
  startDisplay_ = std::move(cleared.startDisplay);
  startDisplayKnown_ = cleared.startDisplayKnown;
  tape_.PrependContents(std::move(cleared.contents));
}

// One recorded step run again: what was folded into it first, in the order
// the keys came (the Entry read, then the key that went down), then the
// step itself.  A failure is on the tape; the replay goes on.
void Calculator::Replay(const KeyedStep& step, ReplayWindow& replay) {
  if (step.flags & step::HasEntry) EnterAmount(step.amount, (step.flags & step::DigitsOnly) != 0);
  if (step.flags & step::HasKeyDown) {
    NoteKeyDown(step.keyDown);
    KeyDownEffects(step.keyDown);
    // The text box then types the key: an operator its character (which
    // its release overwrites unless it fails); the other keys edit the
    // text in ways the record does not keep.
    if (IsKeypadOperator(step.keyDown)) {
      replay.TypeOperator(KeypadOperatorCharacter(step.keyDown));
    } else {
      replay.Forget();
    }
  }
  // Each key worked with Repeat as it was set when the key came.
  options_.repeat = (step.flags & step::Repeat) != 0;
  if (step.kind == StepKind::PasteFailed) replay.Forget();
  try {
    Run(step.kind, step.amount);
  } catch (const EMathError&) {
  }
}

// A step that ended with the display written by the calculator: one that
// shows its result or empties the display, and did not fail on the way.
bool Calculator::WroteDisplay(std::size_t step) const {
  switch (steps_[step].kind) {
    case StepKind::Add:
    case StepKind::Subtract:
    case StepKind::Multiply:
    case StepKind::Divide:
    case StepKind::Total:
    case StepKind::AllClear:
    case StepKind::ClearEntry:
    case StepKind::Paste:
    case StepKind::Percent:
    case StepKind::TaxIncluded:
    case StepKind::TaxExcluded:
    case StepKind::MemoryPlus:
    case StepKind::MemoryMinus:
    case StepKind::MemoryRecall:
    case StepKind::MemoryClear:
    case StepKind::GrandTotal:
    case StepKind::NonAdd: break;
    default: return false;
  }
  const std::size_t end = step + 1 < steps_.size() ? steps_[step + 1].line : tape_.Size();
  return end == steps_[step].line || !IsFailure(tape_[end - 1].mark);
}

// The latest state kept from which a replay of the steps from `first` on
// leaves the display right: a state kept does not say what the display
// showed, so the replay begins at or before the last step before `first`
// that wrote it (a deletion at the end may leave that step the last), or
// at the record's start, whose display is kept.
StateCheckpoint Calculator::CheckpointBefore(std::size_t first) const {
  std::size_t step = first;
  while (step > 0 && !WroteDisplay(step - 1)) --step;
  if (step > 0) --step;
  StateCheckpoint best =
      *(std::upper_bound(checkpoints_.begin(), checkpoints_.end(), step,
                         [](std::size_t s, const StateCheckpoint& c) { return s < c.step; }) -
        1);
  for (const StateCheckpoint& recent : recent_) {
    if (recent.step <= step && recent.step <= steps_.size() && recent.step > best.step)
      best = recent;
  }
  return best;
}

// What a rewind took back: the steps from the checkpoint on, and what came
// after the last step (digits still being keyed, a key that went down),
// which is replayed after them.
struct Calculator::Rewound {
  std::size_t from = 0;  // the checkpoint's step
  std::vector<KeyedStep> steps;
  bool pendingEntry = false;
  double entryRead = 0;
  bool entryDigitsOnly = false;
  bool pendingKeyDown = false;
  VirtualKey keyDown = 0;
  bool displayFromUser = false;
};

// Replaces `erase` steps from `first` on by `insert`, and works everything
// after them out again.  The tape is left in its rewrite: the caller ends it.
void Calculator::Rework(std::size_t first, std::size_t erase, std::span<const KeyedStep> insert) {
  const StateCheckpoint checkpoint = CheckpointBefore(first);
  const std::size_t firstLine = first < steps_.size() ? steps_[first].line : tape_.Size();
  Tape::LineExtras extras = tape_.TakeExtrasFrom(firstLine);
  const Rewound rewound = RewindTo(checkpoint);
  ReplayWindow replay(separators_, options_.decimals);
  ReplayInto(replay, rewound, first, erase, insert);
  ShowReplayed(replay, rewound);
  PutBackExtras(std::move(extras), rewound, first, erase, insert.size());
}

// The calculator, its record and its tape back as they were at the
// checkpoint; the tape's rewrite begins there.
Calculator::Rewound Calculator::RewindTo(const StateCheckpoint& checkpoint) {
  Rewound rewound;
  rewound.from = checkpoint.step;
  const std::size_t from = checkpoint.step;
  const std::size_t keepLines = from < steps_.size() ? steps_[from].line : tape_.Size();
  rewound.steps.assign(steps_.begin() + static_cast<std::ptrdiff_t>(from), steps_.end());
  rewound.pendingEntry = pendingEntry_;
  rewound.entryRead = entryRead_;
  rewound.entryDigitsOnly = entryDigitsOnly_;
  rewound.pendingKeyDown = pendingKeyDown_;
  rewound.keyDown = keyDown_;
  rewound.displayFromUser = displayFromUser_;

  state_ = checkpoint.state;
  checkpoints_.erase(
      std::upper_bound(checkpoints_.begin(), checkpoints_.end(), from,
                       [](std::size_t s, const StateCheckpoint& c) { return s < c.step; }),
      checkpoints_.end());
  steps_.resize(from);
  pendingEntry_ = false;
  pendingKeyDown_ = false;
  tape_.BeginRewrite(keepLines);
  return rewound;
}

// The steps taken back run again into the replay's display, `insert` in
// place of the `erase` steps from `first` on, then what came after them.
void Calculator::ReplayInto(ReplayWindow& replay, const Rewound& rewound, std::size_t first,
                            std::size_t erase, std::span<const KeyedStep> insert) {
  CalculatorWindow* live = window_;
  const bool repeat = options_.repeat;
  window_ = &replay;
  replay_ = &replay;
  if (rewound.from == 0 && startDisplayKnown_) replay.SetText(startDisplay_);
  const std::vector<KeyedStep>& old = rewound.steps;
  for (std::size_t i = 0; i <= old.size(); ++i) {
    const std::size_t index = rewound.from + i;
    if (index == first) {
      for (const KeyedStep& step : insert) Replay(step, replay);
    }
    if (i == old.size()) break;
    if (index >= first && index < first + erase) continue;
    Replay(old[i], replay);
  }
  if (rewound.pendingEntry) EnterAmount(rewound.entryRead, rewound.entryDigitsOnly);
  if (rewound.pendingKeyDown) {
    NoteKeyDown(rewound.keyDown);
    KeyDownEffects(rewound.keyDown);
  }
  window_ = live;
  replay_ = nullptr;
  options_.repeat = repeat;
}

// The live display shows what the replay left, unless the user's own text
// is there.
void Calculator::ShowReplayed(const ReplayWindow& replay, const Rewound& rewound) {
  displayFromUser_ = rewound.displayFromUser;
  if (!rewound.displayFromUser && replay.Known()) {
    window_->SetText(replay.Text());
    window_->PlaceCaretAtEnd();
  }
}

// Each extra stays with its line: the same step (found again past the
// changed ones) and the same place among that step's lines.
void Calculator::PutBackExtras(Tape::LineExtras extras, const Rewound& rewound, std::size_t first,
                               std::size_t erase, std::size_t inserted) {
  const std::vector<KeyedStep>& old = rewound.steps;
  const auto linesOf = [this](std::size_t index) {
    const std::size_t end = index + 1 < steps_.size() ? steps_[index + 1].line : tape_.Size();
    return end - steps_[index].line;
  };
  for (auto& [line, extra] : extras) {
    const auto after = std::upper_bound(
        old.begin(), old.end(), line, [](std::size_t l, const KeyedStep& s) { return l < s.line; });
    const std::size_t oldIndex = rewound.from + static_cast<std::size_t>(after - old.begin()) - 1;
    const std::size_t place = line - old[oldIndex - rewound.from].line;
    std::size_t index = oldIndex;
    if (oldIndex >= first) {
      if (oldIndex < first + erase) {
        if (inserted != erase) continue;  // the line's step is gone
      } else {
        index = oldIndex - erase + inserted;
      }
    }
    const std::size_t count = linesOf(index);
    if (count == 0) continue;
    const std::size_t newLine = steps_[index].line + std::min(place, count - 1);
    // The first old line to land on a line keeps it; a "#" line's text alone
    // is the replay's own, not an old line's.
    const TapeLineExtra* there = tape_.Extra(newLine);
    if (!there || (there->note.empty() && !there->corrected))
      tape_.PutExtra(newLine, std::move(extra));
  }
}

}  // namespace zumivo
