// Keeping the record of steps as the keys come: every key that changes the
// calculator's state runs through Run, which writes down what a replay
// needs before the operation itself runs.
#include <cassert>
#include <cstdint>
#include <limits>

#include "Calculator.h"
#include "DecimalSelector.h"
#include "MathErrors.h"
#include "ReplayWindow.h"

namespace zumivo {
namespace {

// The steps whose amount field is their own (not the Entry read before).
bool OwnsAmount(StepKind kind) {
  return kind == StepKind::Paste || kind == StepKind::PasteFailed || kind == StepKind::ReadFailed ||
         kind == StepKind::NonAdd;
}

// The steps that are no key of their own but what came before one: Entry
// stays the digits read, and GT straight after GT still clears.
bool KeepsTheRead(StepKind kind) {
  return kind == StepKind::KeyDown || kind == StepKind::Read;
}

// After any other step, Entry is no longer digits keyed alone, and GT shows
// the grand total again unless the step was GT itself.
void ForgetTheRead(StepKind kind, CalculatorState& state) {
  if (KeepsTheRead(kind)) return;
  state.EntryDigitsOnly = false;
  if (kind != StepKind::GrandTotal) state.GrandTotalShown = false;
}

}  // namespace

Calculator::Calculator(CalculatorWindow& window, CalculatorState initial, CalculatorOptions options)
    : window_(&window), state_(initial), options_(options) {
  checkpoints_.push_back({0, state_});
  ForgetRecentCheckpoints();
  // The window is still being built, its display empty as every run starts.
  startDisplayKnown_ = true;
  tape_.AddObserver(this);
}

Calculator::~Calculator() {
  tape_.RemoveObserver(this);
}

// Lines cleared off the tape can no longer be corrected: their steps go too,
// and the record starts again from the state as it is now.
void Calculator::Cleared() {
  steps_.clear();
  steps_.shrink_to_fit();
  checkpoints_.clear();
  checkpoints_.push_back({0, pendingEntry_ || pendingKeyDown_ ? beforePending_ : state_});
  ForgetRecentCheckpoints();
  KeepStartDisplay();
}

void Calculator::KeepStartDisplay() {
  startDisplayKnown_ = !pendingEntry_ && !pendingKeyDown_ && !displayFromUser_;
  startDisplay_ = startDisplayKnown_ ? window_->Text() : std::string();
}

void Calculator::ForgetRecentCheckpoints() {
  for (StateCheckpoint& checkpoint : recent_) checkpoint.step = SIZE_MAX;
}

void Calculator::BeginPending() {
  if (!pendingEntry_ && !pendingKeyDown_) beforePending_ = state_;
}

// A key going down that may end a shown result: it is folded into the next
// step; if another such key comes first, it becomes a step of its own.
void Calculator::NoteKeyDown(VirtualKey key) {
  if (pendingKeyDown_) Run(StepKind::KeyDown);
  BeginPending();
  pendingKeyDown_ = true;
  keyDown_ = key;
}

// The display read into Entry.  A key that went down before it no longer
// matters: the read sets everything that key did.
void Calculator::EnterAmount(double value, bool digitsOnly) {
  BeginPending();
  state_.ResultShown = false;
  state_.Entry = value;
  state_.EntryDigitsOnly = digitsOnly;
  state_.KeyedSinceTotal = true;
  state_.GrandTotalShown = false;
  pendingEntry_ = true;
  entryRead_ = value;
  entryDigitsOnly_ = digitsOnly;
  pendingKeyDown_ = false;
}

void Calculator::Run(StepKind kind, double amount) {
  if (pendingEntry_ && OwnsAmount(kind)) {
    // The Entry read goes into a step of its own, before this one.
    const bool keyDown = pendingKeyDown_;
    pendingKeyDown_ = false;
    Run(StepKind::Read);
    pendingKeyDown_ = keyDown;
  }
  assert(tape_.Size() <= std::numeric_limits<std::uint32_t>::max());
  KeyedStep step{amount, static_cast<std::uint32_t>(tape_.Size()), 0, kind, 0};
  if (pendingEntry_) {
    step.flags |= step::HasEntry;
    if (entryDigitsOnly_) step.flags |= step::DigitsOnly;
    step.amount = entryRead_;
  }
  if (pendingKeyDown_) {
    step.flags |= step::HasKeyDown;
    step.keyDown = keyDown_;
  }
  if (options_.repeat) step.flags |= step::Repeat;
  pendingEntry_ = false;
  pendingKeyDown_ = false;
  steps_.push_back(step);
  try {
    Perform(kind, amount);
  } catch (const EMathError& failure) {
    tape_.AppendFailure(failure.Kind());
    ForgetTheRead(kind, state_);
    EndStep();
    throw;
  }
  ForgetTheRead(kind, state_);
  EndStep();
}

void Calculator::EndStep() {
  const std::size_t done = steps_.size();
  recent_[done % kCheckpointEvery] = {done, state_};
  if (done % kCheckpointEvery == 0) checkpoints_.push_back({done, state_});
}

void Calculator::Perform(StepKind kind, double amount) {
  switch (kind) {
    case StepKind::KeyDown:
    case StepKind::Read: break;
    case StepKind::ReadFailed:
      state_.ResultShown = false;
      throw EMathError(static_cast<MathFailure>(amount));
    case StepKind::ClearEntry: ClearEntry(); break;
    case StepKind::AllClear: AllClear(); break;
    case StepKind::Add: AddOrSubtract(Sign::Plus); break;
    case StepKind::Subtract: AddOrSubtract(Sign::Minus); break;
    case StepKind::Multiply: MultiplyOrDivide(OpMultiply); break;
    case StepKind::Divide: MultiplyOrDivide(OpDivide); break;
    case StepKind::Total: ShowTotal(); break;
    case StepKind::Paste: PasteAmount(amount); break;
    case StepKind::PasteFailed: throw EMathError(static_cast<MathFailure>(amount));
    case StepKind::Percent: Percent(); break;
    case StepKind::TaxIncluded: TaxIncluded(); break;
    case StepKind::TaxExcluded: TaxExcluded(); break;
    case StepKind::MemoryPlus: MemoryPlusOrMinus(Sign::Plus); break;
    case StepKind::MemoryMinus: MemoryPlusOrMinus(Sign::Minus); break;
    case StepKind::MemoryRecall: RecallMemory(false); break;
    case StepKind::MemoryClear: RecallMemory(true); break;
    case StepKind::GrandTotal: ShowGrandTotal(); break;
    case StepKind::NonAdd: NonAdd(static_cast<std::size_t>(amount)); break;
  }
}

// A line that shows the amount the user keyed (or pasted): the one a
// correction may change.  It is always the first line its step writes.
void Calculator::AppendKeyed(double amount, TapeMark mark) {
  KeyedStep& step = steps_.back();
  if (tape_.Size() == step.line &&
      ((step.flags & step::HasEntry) != 0 || step.kind == StepKind::Paste)) {
    step.flags |= step::KeyedLine;
  }
  tape_.Append(amount, mark);
}

void Calculator::Write(std::string_view text) {
  window_->SetText(text);
  displayFromUser_ = false;
}

void Calculator::WriteNumber(double value) {
  if (replay_) {
    replay_->ShowNumber(value);
    displayFromUser_ = false;
    return;
  }
  Write(FormatDisplay(value, separators_, options_.decimals));
}

}  // namespace zumivo
