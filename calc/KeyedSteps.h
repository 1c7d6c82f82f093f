// What the calculator keeps, beside the tape, of every key that changed its
// state: enough to work the tape out again from a corrected line on, without
// keeping every keystroke of the day.
//
// Digits are kept only as the Entry the display read (the last read before
// an operator key wins, as it did for the calculator), folded into the step
// of the key that follows.  A key going down that is no letter or digit
// (an operator's own, Backspace, an arrow, Ctrl...) is folded the same way,
// because it ends a shown result and may clear the display.  The Repeat
// option is kept as the key found it.  A step is 16 bytes.
#pragma once

#include <cstdint>

#include "VirtualKeys.h"

namespace zumivo {

enum class StepKind : std::uint8_t {
  KeyDown,      // only the folded key going down (another followed it)
  Read,         // only the folded Entry (a Paste followed it)
  ReadFailed,   // the display's number overflowed as it was read
  ClearEntry,   // Delete
  AllClear,     // Escape
  Add,          // + and Enter
  Subtract,     // -
  Multiply,     // *
  Divide,       // /
  Total,        // the Total command (button or arrow key)
  Paste,        // amount: the number the clipboard's text read as
  PasteFailed,  // the clipboard's text overflowed as it was read
  // The bookkeeper's commands.
  Percent,
  TaxIncluded,
  TaxExcluded,
  MemoryPlus,
  MemoryMinus,
  MemoryRecall,
  MemoryClear,
  GrandTotal,
  NonAdd,  // amount: the index of the text it printed
};

namespace step {
inline constexpr std::uint8_t HasEntry = 1;     // amount: the Entry read before the key
inline constexpr std::uint8_t HasKeyDown = 2;   // keyDown went down before the key
inline constexpr std::uint8_t Repeat = 4;       // the Repeat option was on
inline constexpr std::uint8_t KeyedLine = 8;    // the step's first line shows its keyed amount
inline constexpr std::uint8_t DigitsOnly = 16;  // the Entry read was digits alone (add mode)
}  // namespace step

struct KeyedStep {
  double amount =
      0;  // the Entry read (HasEntry), the pasted number (Paste), or the failure (…Failed)
  std::uint32_t line = 0;  // the tape's first line that the step wrote
  VirtualKey keyDown = 0;
  StepKind kind = StepKind::KeyDown;
  std::uint8_t flags = 0;
};
static_assert(sizeof(KeyedStep) == 16);

}  // namespace zumivo
