// The adding machine's whole memory and every operation that changes it.
// The window delivers its events here; the order of steps inside each
// operation is kept here, so the window only routes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "CalculatorOptions.h"
#include "CalculatorWindow.h"
#include "KeyedSteps.h"
#include "Separators.h"
#include "Tape.h"
#include "VirtualKeys.h"

namespace zumivo {

class ReplayWindow;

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
  // A keypad digit or decimal key was released since the Total command last
  // showed the total: an amount was keyed, and + or - count it.
  bool KeyedSinceTotal = false;
  // The bookkeeper's registers: the memory (M), the grand total of the
  // totals cleared (G) and the count of + and - lines since Sum was last
  // set anew (n).  Not kept between runs.
  double Memory = 0;
  double GrandTotal = 0;
  std::uint64_t ItemCount = 0;
  // The last step was GT: given again, it clears the grand total.
  bool GrandTotalShown = false;
  // Entry was read from digits alone (no decimal mark): in add mode, + and
  // - read it as cents.
  bool EntryDigitsOnly = false;
};

// The bookkeeper's commands, each a step like + and Total.
enum class BookkeeperCommand {
  Percent,       // %
  TaxIncluded,   // 税込: the amount at hand plus its tax
  TaxExcluded,   // 税抜: the amount at hand less the tax it holds
  MemoryPlus,    // M+
  MemoryMinus,   // M−
  MemoryRecall,  // MR
  MemoryClear,   // MC
  GrandTotal,    // GT
  NonAdd,        // #: the display's text on the tape, added to nothing
};

// Why a line cannot be corrected or deleted as asked.
enum class TapeEditRefusal {
  None,
  NoSuchLine,    // beyond the tape
  NotKeyed,      // a result: it can only follow the amounts before it
  NotDeletable,  // only a keyed + or - line can be deleted
  NotFinite,     // the new amount is infinite or not a number
  Negative,      // only a pasted number may be negative
};

// The state before a step, kept every so many steps, so that a correction
// replays from near the corrected line rather than from the first.
struct StateCheckpoint {
  std::size_t step = 0;
  CalculatorState state;
};

// A deleted line's step, kept so that the deletion can be undone.
struct DeletedStep {
  std::size_t index = 0;
  KeyedStep step;
};

class Calculator final : private TapeObserver {
 public:
  explicit Calculator(CalculatorWindow& window, CalculatorState initial = {},
                      CalculatorOptions options = {});
  ~Calculator() override;
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  const CalculatorState& State() const { return state_; }

  // The user's settings; each operation reads them as it runs.
  const CalculatorOptions& Options() const { return options_; }
  void SetOptions(const CalculatorOptions& options) { options_ = options; }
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

  // One of the bookkeeper's commands (Calculator.h's BookkeeperCommand).
  // Throws an EMathError, as the keys do, with the registers unchanged.
  void DoCommand(BookkeeperCommand command);

  // The Copy command: the whole display text to the clipboard.
  void Copy();

  // The Paste command: the clipboard's number becomes the running total.
  // Throws EOverflow (and changes neither Sum nor ResultShown) when the
  // number overflows while it is read, and EClipboardUnreadable (changing
  // nothing at all) when the clipboard's text cannot be transferred.
  void Paste();

  // Corrections: the calculator, its display and its tape become what they
  // would be had the session been keyed with the line's keyed amount
  // replaced (or, deleting, with that amount and its key never keyed), and
  // every later key pressed as it was.  Failures on the way are on the tape
  // and are not thrown.  Digits still being keyed stay in the display.
  TapeEditRefusal CanCorrect(std::size_t line) const;
  TapeEditRefusal CanDelete(std::size_t line) const;
  [[nodiscard]] TapeEditRefusal CorrectLine(std::size_t line, double amount);
  // Deleting hands back what undoing it needs.
  [[nodiscard]] TapeEditRefusal DeleteLine(std::size_t line, DeletedStep* deleted = nullptr);
  void UndeleteLine(const DeletedStep& deleted);

  // Clearing the tape, and undoing that: the lines cleared return in front
  // of those appended since.
  struct ClearedTape {
    Tape::Contents contents;
    std::vector<KeyedStep> steps;
    std::vector<StateCheckpoint> checkpoints;
    std::string startDisplay;
    bool startDisplayKnown = false;
  };
  ClearedTape ClearTape();
  void RestoreClearedTape(ClearedTape cleared);

  // The record beside the tape, for tests and measurements.
  const std::vector<KeyedStep>& Steps() const { return steps_; }
  std::size_t RecordBytes() const {
    return steps_.capacity() * sizeof(KeyedStep) +
           checkpoints_.capacity() * sizeof(StateCheckpoint);
  }

 private:
  // A checkpoint every so many steps: a correction replays at most that
  // many keys before the corrected one.  Near the end, where most
  // corrections are made, there is one after each of the last so many steps:
  // a correction there replays only the corrected key and those after it.
  static constexpr std::size_t kCheckpointEvery = 16;

  void Cleared() override;
  void Run(StepKind kind, double amount = 0);
  void Perform(StepKind kind, double amount);
  void EnterAmount(double value, bool digitsOnly);
  void NoteKeyDown(VirtualKey key);
  void KeyDownEffects(VirtualKey key);
  void BeginPending();
  void ShowTotal();
  double WithTotalCleared(double grand, double total) const;
  void PasteAmount(double value);
  void AppendKeyed(double amount, TapeMark mark);
  void Write(std::string_view text);
  void WriteNumber(double value);
  std::size_t StepOfLine(std::size_t line) const;
  void EndStep();
  struct Rewound;
  void Rework(std::size_t first, std::size_t erase, std::span<const KeyedStep> insert);
  Rewound RewindTo(const StateCheckpoint& checkpoint);
  void ReplayInto(ReplayWindow& replay, const Rewound& rewound, std::size_t first,
                  std::size_t erase, std::span<const KeyedStep> insert);
  void ShowReplayed(const ReplayWindow& replay, const Rewound& rewound);
  void PutBackExtras(Tape::LineExtras extras, const Rewound& rewound, std::size_t first,
                     std::size_t erase, std::size_t inserted);
  void Replay(const KeyedStep& step, ReplayWindow& replay);
  StateCheckpoint CheckpointBefore(std::size_t first) const;
  bool WroteDisplay(std::size_t step) const;
  void KeepStartDisplay();
  void ForgetRecentCheckpoints();

  void ClearEntry();
  void AllClear();
  enum class Sign { Plus, Minus };
  void AddOrSubtract(Sign sign);
  void MultiplyOrDivide(PendingOperation next);
  void RecordAddOrSubtract(PendingOperation op, bool subtract, double keyed, bool totalOverflowed);
  void ReadEntry();
  void ShowResult(double value);
  double Rounded(double x) const;
  double RoundedSum(double x) const;
  double AddedEntry() const;

  // The bookkeeper's commands (BookkeeperKeys.cpp).
  struct AmountAtHand;
  AmountAtHand WorkOutAmountAtHand();
  void PrintAmountAtHand(const AmountAtHand& at, TapeMark mark);
  void ShowCommandResult(double value);
  void ShowAsKeyed(double value);
  void Percent();
  void TaxIncluded();
  void TaxExcluded();
  void MemoryPlusOrMinus(Sign sign);
  void RecallMemory(bool clear);
  void ShowGrandTotal();
  void NonAdd(std::size_t text);

  CalculatorWindow* window_;        // the replay's own while a correction replays
  ReplayWindow* replay_ = nullptr;  // that replay's, which takes numbers unwritten
  CalculatorState state_;
  CalculatorOptions options_;
  Separators separators_;
  Tape tape_;

  std::vector<KeyedStep> steps_;
  std::vector<StateCheckpoint> checkpoints_;
  // The state after each of the last kCheckpointEvery steps, the one after
  // step n in slot n % kCheckpointEvery; a slot whose step is past the
  // record's end is not one.
  std::array<StateCheckpoint, kCheckpointEvery> recent_;
  // What the display showed when the record began, known unless the user
  // had typed into it: a replay from the first step starts from it.
  std::string startDisplay_;
  bool startDisplayKnown_ = false;
  // Read or gone down since the last step, folded into the next one.
  bool pendingEntry_ = false;
  double entryRead_ = 0;
  bool entryDigitsOnly_ = false;
  bool pendingKeyDown_ = false;
  VirtualKey keyDown_ = 0;
  CalculatorState beforePending_;  // the state before those
  // A key went into the display (or a paste that failed left its text)
  // since the calculator last wrote it: a replay leaves the display alone.
  bool displayFromUser_ = false;
  // The texts the # command printed, in the order it printed them; its
  // steps hold their index, so that a replay prints them again.
  std::vector<std::string> nonAddTexts_;
  // The last key that went down and the display's text before it; none
  // once that key came up.  Only that key's release reads what it changed:
  // a Shift let go first (a + typed with Shift) reads nothing.
  struct KeyDownText {
    VirtualKey key;
    std::string text;
  };
  std::optional<KeyDownText> textBeforeBox_;
};

}  // namespace zumivo
