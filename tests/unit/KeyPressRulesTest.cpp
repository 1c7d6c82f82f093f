// What a key does when it goes down, and the Total command.
#include <gtest/gtest.h>

#include <string>

#include "CalculatorScript.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

TEST(KeyPressRules, AfterAResultWhichKeysReplaceItAndWhichKeepItForEditing) {
  struct Case {
    const char* keys;  // pressed after the result 1,234
    const char* display;
    double entry;
  };
  const Case cases[] = {
      {"5", "5", 5},
      {"0", "0", 0},  // keypad 0 replaces a result like the other digits
      {"0 . 5", "0.5", 0.5},
      {".", ".", 0},
      {"F5", "", 0},               // F1 to F11 empty the display and type nothing:
      {"A", "", 0},                // so does a letter key; the empty display is read
      {"F12 5", "1,2345", 12345},  // F12 is outside the set: it keeps the result
      {"Back 5", "1,235", 1235},   // modifiers alone keep it: TrustedTotalsTest
      {"End 5", "1,2345", 12345},
      {"Home 5", "51,234", 51234},
      {"Left", "1,234", 1234},  // arrows give the Total command instead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScriptedCalculator calc;
    calc.Run("1 2 3 4 +");
    ASSERT_EQ(calc.Display(), "1,234");
    calc.Run(c.keys);
    EXPECT_EQ(calc.Display(), c.display);
    EXPECT_EQ(calc.State().Entry, c.entry);
  }
}

TEST(KeyPressRules, OperatorsAlwaysReplaceTheDisplayAndEnterNever) {
  ScriptedCalculator c;
  c.Run("1 2 +");
  // The + goes down on an empty display, is typed, and its release writes
  // the result over it.
  c.calculator.Memo1KeyDown(vk::Add);
  EXPECT_EQ(c.Display(), "");
  c.box.ApplyKey(vk::Add);
  EXPECT_EQ(c.Display(), "+");

  ScriptedCalculator e;
  e.Run("1 2 +");
  e.calculator.Memo1KeyDown(vk::Return);
  e.box.ApplyKey(vk::Return);
  EXPECT_EQ(e.Display(), "12\r\n");
  e.calculator.Memo1KeyUp(vk::Return);
  EXPECT_EQ(e.Display(), "24");
}

TEST(TotalCommand, ShowsTheTotalThenClearsIt) {
  struct Case {
    const char* script;
    const char* display;
    double sum, entry;
    PendingOperation op;
  };
  const Case cases[] = {
      {"1 2 + Right", "12", 12, 12, OpTotalShown},
      {"1 2 + Left Right", "0", 0, 0, OpNone},
      {"1 2 + Total Total", "0", 0, 0, OpNone},
      {"1 2 + Total 5 Total", "0", 0, 0, OpNone},  // a digit is not "in between"
      {"1 2 + Total Del Esc Total", "0", 0, 0, OpNone},
      {"1 2 + Total Paste:3 Total", "0", 0, 0, OpNone},
      {"1 2 + Total + Total", "12", 12, 12, OpTotalShown},  // an operator is
      {"1 2 + Total Total Total", "0", 0, 0, OpTotalShown},
      {"Up", "0", 0, 0, OpTotalShown},
      {"1 2 - Down", "-12", -12, -12, OpTotalShown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ScriptedCalculator calc;
    calc.Run(c.script);
    EXPECT_EQ(calc.Display(), c.display);
    EXPECT_EQ(calc.State().Sum, c.sum);
    EXPECT_EQ(calc.State().Entry, c.entry);
    EXPECT_EQ(calc.State().LastResult, 0);
    EXPECT_TRUE(calc.State().ResultShown);
    EXPECT_EQ(calc.State().PendingOp, c.op);
  }
}

TEST(TotalCommand, PutsTheCaretAtTheEndAndTheArrowThenMovesIt) {
  ScriptedCalculator c;
  c.Run("1 2 3 4 + Total");
  EXPECT_EQ(c.box.Caret(), 5u);
  // The Left arrow gives the Total, then the box moves the caret one back.
  c.Run("Left");
  EXPECT_EQ(c.Display(), "0");
  EXPECT_EQ(c.box.Caret(), 0u);
}

}  // namespace
}  // namespace zumivo
