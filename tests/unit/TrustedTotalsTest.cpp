// The rules that keep a keyed amount from being dropped or glued onto a
// result: an amount keyed after the Total counts, modifier keys are no
// edits, and 数字キーで計算 makes the main keyboard a keypad.
#include <gtest/gtest.h>

#include <string>

#include "CalculatorScript.h"
#include "FormatDisplay.h"
#include "NumberRow.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

struct Row {
  const char* script;
  const char* display;
  double sum, entry;
  const char* tape = nullptr;  // the tape's last line, amount and mark
};

std::string LastTapeLine(const ScriptedCalculator& c) {
  const Tape& tape = c.calculator.GetTape();
  if (tape.Size() == 0) return "";
  const TapeLine& line = tape[tape.Size() - 1];
  return FormatDisplay(line.amount, Separators{}) + " " + std::string(MarkText(line.mark));
}

void ExpectRows(std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    SCOPED_TRACE(r.script);
    ScriptedCalculator c;
    EXPECT_EQ(c.Run(r.script), std::nullopt);
    EXPECT_EQ(c.Display(), r.display);
    EXPECT_EQ(c.State().Sum, r.sum);
    EXPECT_EQ(c.State().Entry, r.entry);
    if (r.tape) {
      EXPECT_EQ(LastTapeLine(c), r.tape);
    }
  }
}

TEST(TrustedTotals, AnAmountKeyedAfterTheTotalCounts) {
  ExpectRows({
      // Keyed after the Total: + - and Enter work as with nothing pending.
      {"1 + Total 1 0 0 +", "101", 101, 100, "100 +"},
      {"1 + Right 1 0 0 +", "101", 101, 100, "100 +"},
      {"1 + Total 1 0 0 Enter", "101", 101, 100, "100 +"},
      {"1 + Total 1 0 0 -", "-99", -99, -100, "100 -"},
      {"1 + Total 1 0 0 + +", "201", 201, 100, "100 +"},
      {"Repeat 1 + Total 1 0 0 +", "101", 101, 0, "100 +"},
      {"Repeat 1 + Total 1 0 0 -", "-99", -99, 0, "100 -"},
      {"1 + Total . 5 +", "1.5", 1.5, 0.5, "0.5 +"},
      // After Escape the total is 0 and the amount is the new total.
      {"1 + Total Esc 1 0 0 +", "100", 100, 100, "100 +"},
      // After a Paste the pasted total gets the amount.
      {"1 + Total Paste:50 1 0 0 +", "150", 150, 100, "100 +"},
      // Keyed, then cleared with Delete: the amount is 0, the total shows.
      {"1 + Total 5 Del +", "1", 1, 0, "0 +"},
      // Nothing keyed: + and - after the Total still add 0, as always.
      {"1 + Total +", "0", 1, 0, "0 +"},
      {"1 + Total -", "0", 1, 0, "0 -"},
      {"1 + Total Esc +", "0", 0, 0, "0 +"},
      {"1 + Total Paste:50 +", "0", 50, 0, "0 +"},
      // A digit keyed before the Total does not count after it.
      {"1 + 5 Total +", "0", 1, 0, "0 +"},
      // The Total given twice clears what was keyed too.
      {"1 + Total 5 Total +", "0", 0, 0, "0 +"},
      // * and / after the Total take the keyed amount, as they always did.
      {"1 + Total 4 * 2 +", "8", 9, 8},
  });
}

TEST(TrustedTotals, ModifierAndLockKeysAloneKeepAResultProtected) {
  // Shift, Ctrl, Alt, Caps Lock, the Windows keys, Num Lock, Scroll Lock and
  // the left and right Shift, Ctrl and Alt.
  for (const int key : {16, 17, 18, 20, 91, 92, 144, 145, 160, 161, 162, 163, 164, 165}) {
    SCOPED_TRACE(key);
    ScriptedCalculator c;
    c.Run("2 0 0 + K" + std::to_string(key));
    EXPECT_EQ(c.State().ResultShown, 1);
    c.Run("5 0 +");
    EXPECT_EQ(c.Display(), "250");
    EXPECT_EQ(c.State().Sum, 250);
  }
  // A menu shortcut: its Ctrl goes down here, the C is the menu's.
  ScriptedCalculator copy;
  copy.Run("2 0 0 + Ctrl Copy K67 5 0 +");
  EXPECT_EQ(copy.State().Sum, 250);
}

TEST(TrustedTotals, EditingKeysStillEditAResult) {
  ExpectRows({
      {"1 2 3 4 + Back 5", "1,235", 1234, 1235},
      {"1 2 3 4 + Home 5", "51,234", 1234, 51234},
      {"1 2 3 4 + End 5", "1,2345", 1234, 12345},
      {"1 2 3 4 + K45 5", "1,2345", 1234, 12345},   // Insert
      {"1 2 3 4 + K32 5", "1,2345", 1234, 12345},   // Space (the headless box types nothing)
      {"1 2 3 4 + K190 5", "1,2345", 1234, 12345},  // a punctuation key
      {"1 2 3 4 + F12 5", "1,2345", 1234, 12345},
  });
}

// A + typed with Shift, the Shift let go before the key (as xdotool and
// quick fingers do): the Shift's release reads nothing, so the + adds the
// amount, not the "+" the key left in the display.
TEST(TrustedTotals, AShiftLetGoFirstReadsNothing) {
  ScriptedCalculator c;
  c.Run("NumberRow 1 2 . 5");
  c.calculator.Memo1KeyDown(vk::Shift);
  c.calculator.Memo1KeyDown(vk::Add);
  c.box.ApplyTypedKey(vk::Add, '+');
  c.calculator.Memo1KeyUp(vk::Shift);
  EXPECT_EQ(c.State().Entry, 12.5);
  c.calculator.Memo1KeyUp(vk::Add);
  EXPECT_EQ(c.State().Sum, 12.5);
  EXPECT_EQ(c.Display(), "12.5");
}

TEST(TrustedTotals, TheNumberRowIsAKeypadWhenAskedFor) {
  ExpectRows({
      // Off: the main keyboard's digits are typed, and read as typed text.
      {"Char:1 Char:2 Enter", "12", 12, 12},
      // On: digits, period and the typed operators act as the keypad's.
      {"NumberRow K49 K50 Enter", "12", 12, 12},
      {"NumberRow Char:1 Char:2 Char:+", "12", 12, 12},
      {"NumberRow Char:1 Char:. Char:5 Char:+", "1.5", 1.5, 1.5},
      {"NumberRow Char:9 Char:- Char:4 Char:+", "-5", -5, 4},
      {"NumberRow Char:6 Char:* Char:7 Char:+", "42", 42, 42},
      {"NumberRow Char:8 Char:/ Char:2 Char:+", "4", 4, 4},
      // The same rules as the keypad: a digit replaces a result, 0 does not.
      {"NumberRow 1 2 3 4 + Char:5", "5", 1234, 5},
      {"NumberRow 1 2 3 4 + K48", "0", 1234, 0},
      // Operator characters of the main keyboard stay text while it is off.
      {"5 Char:+", "5+", 0, 5},
  });
}

TEST(TrustedTotals, KeysAreToldApartByTheCharacterTheyType) {
  CalculatorOptions on;
  on.numberRow = true;
  struct Case {
    VirtualKey key;
    char typed;
    VirtualKey counted;
  };
  const Case cases[] = {
      {'1', '1', vk::Numpad1},   // us, de, jp: the digit unshifted
      {0, '1', vk::Numpad1},     // fr: Shift + & types 1, whatever the code
      {0, '-', vk::Subtract},    // fr: the 6 key types -
      {'8', '*', vk::Multiply},  // us: Shift + 8
      {0, '*', vk::Multiply},    // de: Shift + the + key
      {'7', '/', vk::Divide},    // de: Shift + 7
      {0, '.', vk::Decimal},     //
      {0, ',', 0},               // a comma is no decimal key
      {'A', 'a', 'A'},           // letters stay letters
      {vk::Add, '+', vk::Add},   // the keypad stays the keypad
      {vk::Numpad5, '\0', vk::Numpad5},
      {vk::Return, '\r', vk::Return},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.typed));
    EXPECT_EQ(CountedKey(c.key, c.typed, on), c.counted);
    EXPECT_EQ(CountedKey(c.key, c.typed, CalculatorOptions{}), c.key);
  }
}

// Every key that changes the display's text leaves Entry the number the
// display shows: + adds what is shown.  Digits typed on the main keyboard
// count with 数字キーで計算 off as well (only the operators need it on).
TEST(TrustedTotals, AKeyThatChangesTheDisplayIsReadAtItsRelease) {
  ExpectRows({
      {"1 2 Back", "1", 0, 1},
      {"1 2 Back +", "1", 1, 1, "1 +"},
      {"1 2 . 5 Back Back +", "12", 12, 12, "12 +"},
      {"1 2 Back Back +", "0", 0, 0, "0 +"},
      {"5 + 3 Back +", "5", 5, 0, "0 +"},
      {"Char:1 Char:2", "12", 0, 12},
      {"Char:1 Char:2 Enter", "12", 12, 12, "12 +"},
      {"Char:1 1 Enter", "11", 11, 11, "11 +"},
      {"Char:1 Char:2 Char:, Char:5 +", "125", 125, 125, "125 +"},
      {"7 A +", "7", 7, 7, "7 +"},
      // A result edited: its protection ends with Backspace, and what is
      // left is the amount.
      {"1 2 3 + Back +", "135", 135, 12, "12 +"},
      // Keys that leave the text alone read nothing: the result stays the
      // repeated amount.
      {"5 + 3 + Home End Shift +", "11", 11, 3, "3 +"},
  });
}

}  // namespace
}  // namespace zumivo
