// Copy and Paste.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "CalculatorScript.h"
#include "ClipboardErrors.h"
#include "Separators.h"

namespace zumivo {
namespace {

using namespace std::string_literals;
using testing::ScriptedCalculator;

TEST(Paste, MakesTheClipboardsNumberTheRunningTotal) {
  struct Case {
    std::string clipboard;
    const char* display;
    double sum;
  };
  const Case cases[] = {
      {"1,234.5", "1,234.5", 1234.5},
      {"12,345,678", "12,345,678", 12345678},
      {" -3.5", "-3.5", -3.5},
      {"abc", "0", 0},
      {"", "0", 0},
      {"12 apples", "12", 12},
      {"7\r\n8\r\n", "7", 7},
      {"1,5", "15", 15},
      {"1\xef\xbc\x8c"
       "5",
       "1", 1},                  // a full-width comma is not removed
      {"\xef\xbc\x91", "0", 0},  // nor are full-width digits read
      {"1e400", "INF", std::numeric_limits<double>::infinity()},
      {"4\0"
       "2"s,
       "4", 4},
      {"\xff\xfe"
       "5",
       "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clipboard));
    ScriptedCalculator calc;
    calc.Run("9 + 2 *");
    calc.box.SetClipboard(c.clipboard);
    calc.calculator.Paste();
    EXPECT_EQ(calc.Display(), c.display);
    EXPECT_EQ(calc.State().Sum, c.sum);
    EXPECT_EQ(calc.box.Caret(), calc.Display().size());
    EXPECT_TRUE(calc.State().ResultShown);
    // The operands and a pending * are left as they were.
    EXPECT_EQ(calc.State().Entry, 2);
    EXPECT_EQ(calc.State().LastResult, 2);
    EXPECT_EQ(calc.State().PendingOp, OpMultiply);
  }
}

TEST(Paste, APendingMultiplicationWorksOnThePastedTotal) {
  ScriptedCalculator c;
  c.Run("2 * Paste:10 +");
  EXPECT_EQ(c.Display(), "4");
  EXPECT_EQ(c.State().Sum, 14);
}

TEST(Paste, AFailedReadingKeepsThePastedTextAndTheTotal) {
  ScriptedCalculator c;
  c.Run("5 + 3");
  EXPECT_EQ(c.Run("Paste:9e4932"), "EOverflow");
  // The caret after the pasted text is the window's concern: the headless
  // box places it there by itself (MainWindowTest.failedPasteKeepsThePastedText).
  EXPECT_EQ(c.Display(), "9e4932");
  EXPECT_EQ(c.State().Sum, 5);
  EXPECT_FALSE(c.State().ResultShown);
}

TEST(Paste, AClipboardThatCannotBeReadChangesNothing) {
  // After a result, while typing, and with a multiplication pending.
  for (const char* keys : {"1 0 + 5 +", "1 0 + 5 + 7 . 2", "2 * 3", "5 + Total"}) {
    SCOPED_TRACE(keys);
    ScriptedCalculator c;
    c.Run(keys);
    const CalculatorState before = c.State();
    const std::string display = c.Display();
    const std::size_t caret = c.box.Caret();
    c.box.SetClipboard("42");
    c.box.SetClipboardUnreadable(true);
    EXPECT_THROW(c.calculator.Paste(), EClipboardUnreadable);
    EXPECT_EQ(c.Display(), display);
    EXPECT_EQ(c.box.Caret(), caret);
    EXPECT_EQ(std::memcmp(&c.State(), &before, sizeof before), 0);
    // Once it can be read again, Paste works as ever.
    c.box.SetClipboardUnreadable(false);
    c.calculator.Paste();
    EXPECT_EQ(c.State().Sum, 42);
  }
}

TEST(Paste, ReadsSixteenMillionGroupedDigitsAsINF) {
  // 32 MB of commas and digits: the commas go in one pass.
  std::string text;
  for (int i = 0; i < (8 << 20); ++i) text += ",1,2";
  ScriptedCalculator c;
  c.box.SetClipboard(text);
  c.calculator.Paste();
  EXPECT_EQ(c.Display(), "INF");  // 16 million digits
}

TEST(Copy, PutsTheDisplayOnTheClipboardAndChangesNothingElse) {
  ScriptedCalculator c;
  c.Run("1 2 3 4 . 5 + End");
  const CalculatorState before = c.State();
  c.box.SetClipboard("old");
  c.calculator.Copy();
  EXPECT_EQ(c.box.Clipboard(), "1,234.5");
  EXPECT_EQ(c.box.Caret(), 7u);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(c.State().Sum), std::bit_cast<std::uint64_t>(before.Sum));
  EXPECT_EQ(c.State().ResultShown, before.ResultShown);
  c.Run("Paste:" + c.box.Clipboard());
  EXPECT_EQ(c.State().Sum, 1234.5);
  EXPECT_EQ(c.Display(), "1,234.5");

  ScriptedCalculator e;
  e.box.SetClipboard("old");
  e.calculator.Copy();
  EXPECT_EQ(e.box.Clipboard(), "");
}

TEST(Copy, CopiesWhatTheUserKeyedLineBreaksIncluded) {
  ScriptedCalculator c;
  c.Run("6 / Del Enter");
  c.calculator.Copy();
  EXPECT_EQ(c.box.Clipboard(), "\r\n");
}

}  // namespace
}  // namespace zumivo
