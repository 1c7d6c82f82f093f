// What the release of each keypad key does to the calculator and the display.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "CalculatorScript.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

struct Row {
  const char* script;
  const char* display;
  double sum, entry, last;
  int shown;  // as the driver prints it: 1 while a result is on display
  PendingOperation op;
  const char* failure = nullptr;
};

void ExpectRow(const Row& r) {
  SCOPED_TRACE(r.script);
  ScriptedCalculator c;
  const std::optional<std::string> failure = c.Run(r.script);
  EXPECT_EQ(c.Display(), r.display);
  EXPECT_EQ(c.State().Sum, r.sum);
  EXPECT_EQ(c.State().Entry, r.entry);
  EXPECT_EQ(c.State().LastResult, r.last);
  EXPECT_EQ(c.State().ResultShown, r.shown == 1);
  EXPECT_EQ(c.State().PendingOp, r.op);
  EXPECT_EQ(failure.value_or(""), r.failure ? r.failure : "");
}

TEST(KeypadOperations, AddAndSubtractWorkOnTheRunningTotal) {
  const Row rows[] = {
      {"1", "1", 0, 1, 0, 0, OpNone},
      {"1 2", "12", 0, 12, 0, 0, OpNone},
      {"1 2 +", "12", 12, 12, 12, 1, OpNone},
      {"5 + +", "10", 10, 5, 10, 1, OpNone},
      {"5 + + Enter", "15", 15, 5, 15, 1, OpNone},
      {"5 -", "-5", -5, -5, -5, 1, OpNone},
      {"5 - Enter", "-10", -10, -5, -10, 1, OpNone},
      {"5 - -", "0", 0, 5, 0, 1, OpNone},
      {"1 . 5", "1.5", 0, 1.5, 0, 0, OpNone},
      {"1 .", "1.", 0, 1, 0, 0, OpNone},
      {"1 0 0 0 / 3 +", "333.33333333333331", 1000.0 / 3, 1000.0 / 3, 1000.0 / 3, 1, OpNone},
      {". 1 + . 2 +", "0.3", 0.1 + 0.2, 0.2, 0.1 + 0.2, 1, OpNone},
  };
  for (const Row& r : rows) ExpectRow(r);
}

TEST(KeypadOperations, WithoutRepeatAPlusAddsNothingMore) {
  const Row rows[] = {
      {"Repeat 5 + +", "5", 5, 0, 5, 1, OpNone},
      {"Repeat 5 -", "-5", -5, 0, -5, 1, OpNone},
      {"Repeat 2 * 3 +", "6", 6, 0, 6, 1, OpNone},
      {"Repeat Repeat 5 + +", "10", 10, 5, 10, 1, OpNone},
  };
  for (const Row& r : rows) ExpectRow(r);
}

TEST(KeypadOperations, MultiplyAndDivideChainFromLeftToRight) {
  const Row rows[] = {
      {"2 *", "2", 0, 2, 2, 1, OpMultiply},
      {"2 * 3 +", "6", 6, 6, 6, 1, OpNone},
      {"2 * 3 -", "-6", -6, -6, -6, 1, OpNone},
      {"8 / 2 / 2 +", "2", 2, 2, 2, 1, OpNone},
      {"8 / 2 /", "4", 0, 2, 4, 1, OpDivide},
      {"2 * *", "4", 0, 2, 4, 1, OpMultiply},
      {"1 0 + 2 * 3 +", "6", 16, 6, 6, 1, OpNone},
      {"2 * Esc 3 +", "0", 0, 0, 0, 1, OpNone},  // a pending * survives all clear
      {"Total 7 *", "7", 0, 7, 7, 1, OpMultiply},
      {"4 + Total *", "4", 4, 4, 4, 1, OpMultiply},
  };
  for (const Row& r : rows) ExpectRow(r);
}

TEST(KeypadOperations, ClearEntryAndAllClear) {
  const Row rows[] = {
      {"1 2 + 3 Del", "", 12, 0, 12, 0, OpNone},   {"1 2 + Del", "", 12, 0, 12, 0, OpNone},
      {"1 2 + Del +", "12", 12, 0, 12, 1, OpNone},  // a following + shows the total again
      {"1 2 + 3 Esc", "", 0, 0, 0, 0, OpNone},     {"6 / Esc", "", 0, 0, 0, 0, OpDivide},
  };
  for (const Row& r : rows) ExpectRow(r);
}

// An amount keyed after the Total is counted: TrustedTotalsTest.
TEST(KeypadOperations, AfterTheTotalPlusAndMinusWithNothingKeyedShowZero) {
  const Row rows[] = {
      {"5 + Total +", "0", 5, 0, 0, 1, OpNone},
      {"5 + Total -", "0", 5, 0, 0, 1, OpNone},
  };
  for (const Row& r : rows) ExpectRow(r);
}

TEST(KeypadOperations, FailuresStopAtTheFailingStep) {
  const Row rows[] = {
      // The display keeps the operator's own character; the division stays pending.
      {"6 / Del +", "+", 0, 0, 6, 0, OpDivide, "EZeroDivide"},
      {"1 + 6 / Del -", "-", 1, 0, 6, 0, OpDivide, "EZeroDivide"},
      {"6 / Del /", "/", 0, 0, 6, 0, OpDivide, "EZeroDivide"},
      {"Esc / +", "+", 0, 0, 0, 1, OpDivide, "EInvalidOp"},
      // Enter leaves its line break in the display.
      {"6 / Del Enter", "\r\n", 0, 0, 6, 0, OpDivide, "EZeroDivide"},
      // The next + tries the division again with whatever Entry holds then.
      {"6 / Del + 3 +", "2", 2, 2, 2, 1, OpNone},
  };
  for (const Row& r : rows) ExpectRow(r);
}

TEST(KeypadOperations, OverflowFailsAtTheKeyThatComputesIt) {
  const double big = 1e308;
  ScriptedCalculator c(CalculatorState{big, big, 0, 0, OpNone});
  EXPECT_EQ(c.Run("+"), "EOverflow");
  EXPECT_EQ(c.Display(), "+");
  EXPECT_EQ(c.State().Sum, big);
  EXPECT_EQ(c.State().LastResult, 0);

  ScriptedCalculator m(CalculatorState{0, big, big, 1, OpMultiply});
  EXPECT_EQ(m.Run("*"), "EOverflow");
  EXPECT_EQ(m.Display(), "*");
  EXPECT_EQ(m.State().LastResult, big);
  EXPECT_EQ(m.State().PendingOp, OpMultiply);
}

// The + that ends a * or / chain can overflow the total although the chain's
// value fits.  The key completes and reports the overflow itself, at once:
// nothing is left to go off at some later, unrelated key.
TEST(KeypadOperations, OverflowOfTheTotalIsReportedByTheKeyThatCausedIt) {
  const double big = 1e308;
  ScriptedCalculator c(CalculatorState{big, 1, big, 1, OpMultiply});
  EXPECT_EQ(c.Run("+"), "EOverflow");
  EXPECT_EQ(c.Display(), "1E308");
  EXPECT_EQ(c.State().Sum, big);  // unchanged
  EXPECT_EQ(c.State().Entry, big);
  EXPECT_EQ(c.State().LastResult, big);
  EXPECT_TRUE(c.State().ResultShown);
  EXPECT_EQ(c.State().PendingOp, OpNone);
  EXPECT_EQ(c.box.Caret(), c.Display().size());
  // Nothing is pending afterwards: the next keys and commands work normally.
  EXPECT_EQ(c.Run("2"), std::nullopt);
  EXPECT_EQ(c.State().Entry, 2);
  EXPECT_EQ(c.Run("Total Paste:7"), std::nullopt);
  EXPECT_EQ(c.State().Sum, 7);

  ScriptedCalculator d(CalculatorState{-big, 1, big, 1, OpDivide});
  EXPECT_EQ(d.Run("Repeat -"), "EOverflow");
  EXPECT_EQ(d.Display(), "-1E308");
  EXPECT_EQ(d.State().Sum, -big);
  EXPECT_EQ(d.State().Entry, 0);  // Repeat off
}

TEST(KeypadOperations, InfinitiesAndNaNsTakePartWithoutFailure) {
  const std::uint64_t nan = 0x7FF8000000000000ull;
  ScriptedCalculator c;
  c.Run("Paste:+INF 5 +");
  EXPECT_EQ(c.Display(), "INF");
  c.Run("Paste:-NAN 5 -");
  EXPECT_EQ(c.Display(), "NAN");
  EXPECT_EQ(std::bit_cast<std::uint64_t>(c.State().Sum), 0xFFF8000000000000ull);
  c.Run("Paste:+INF Esc 2 * Paste:+NAN +");  // 2 × 2 added to a NaN total
  EXPECT_EQ(c.Display(), "4");
  EXPECT_EQ(std::bit_cast<std::uint64_t>(c.State().Sum), nan);
  c.Run("Paste:+INF 0 - Paste:-INF +");  // -inf + -0
  EXPECT_EQ(c.Display(), "INF");
  EXPECT_EQ(c.State().Sum, -std::numeric_limits<double>::infinity());
  // The - that closes a chain turns the sign by multiplying by -1, which
  // leaves a NaN as it is; negating it would put a -NaN in the total's
  // place and on the tape.
  c.Run("Paste:+NAN Total * 2 -");
  EXPECT_EQ(std::bit_cast<std::uint64_t>(c.State().LastResult), nan);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(c.calculator.GetTape().Lines().back().amount), nan);
  EXPECT_TRUE(c.failures.empty());
}

TEST(KeypadOperations, InfinityMinusInfinityIsInvalid) {
  const double inf = std::numeric_limits<double>::infinity();
  ScriptedCalculator a(CalculatorState{inf, inf, 0, 0, OpNone});
  EXPECT_EQ(a.Run("-"), "EInvalidOp");
  EXPECT_EQ(a.Display(), "-");
  ScriptedCalculator b(CalculatorState{inf, -inf, 0, 0, OpNone});
  EXPECT_EQ(b.Run("Enter"), "EInvalidOp");
  // At the end of a chain the total's own addition fails: the key stops
  // there, with the chain's value on display and the * still pending.
  ScriptedCalculator c(CalculatorState{inf, 1, -inf, 1, OpMultiply});
  EXPECT_EQ(c.Run("+"), "EInvalidOp");
  EXPECT_EQ(c.Display(), "INF");
  EXPECT_EQ(c.State().Sum, inf);
  EXPECT_EQ(c.State().Entry, 1);
  EXPECT_EQ(c.State().LastResult, -inf);
  EXPECT_EQ(c.State().PendingOp, OpMultiply);
}

TEST(KeypadOperations, ReadingAnEditedResultIgnoresItsSeparators) {
  ScriptedCalculator c;
  c.Run("1 2 3 4 + End 5");  // End ends the result's protection
  EXPECT_EQ(c.State().Entry, 12345);
  EXPECT_EQ(c.Display(), "1,2345");  // reading leaves the display as typed
}

TEST(KeypadOperations, ADigitReleasedAfterTheNextKeyWentDownReadsTheDisplayAsItIs) {
  ScriptedCalculator c;
  c.Run("1 2");
  c.calculator.Memo1KeyDown(vk::Add);
  c.box.ApplyKey(vk::Add);
  c.calculator.Memo1KeyUp(static_cast<VirtualKey>(vk::Numpad0 + 2));
  EXPECT_EQ(c.State().Entry, 0);  // the display held "+"
  c.calculator.Memo1KeyUp(vk::Add);
  EXPECT_EQ(c.Display(), "0");
}

TEST(KeypadOperations, ReadingFailsWithoutChangingEntry) {
  ScriptedCalculator c;
  c.Run("7 Paste:1 Home");
  // An overflowing text reaches the display only by editing or pasting.
  c.box.SetText("9e493");
  c.box.PlaceCaretAtEnd();
  EXPECT_EQ(c.Run("2"), "EOverflow");
  EXPECT_EQ(c.Display(), "9e4932");
  EXPECT_EQ(c.State().Entry, 7);
  EXPECT_FALSE(c.State().ResultShown);
}

}  // namespace
}  // namespace zumivo
